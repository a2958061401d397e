// SPDX-License-Identifier: MIT
// Stands for the pair of spin buttons at the right edge of a spin field.
#include "platform/controls/SpinButtons.h"

#include "platform/controls/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

namespace platform {

namespace {

// One of the two buttons as assistive tools see it: a button they can press, which steps the
// field as a click does.
class AccessibleSpinButton : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    AccessibleSpinButton(SpinButtons* buttons, SpinButtons::Button button)
        : buttons_(buttons), button_(button) {}

    bool isValid() const override { return buttons_ != nullptr; }
    // A button is only a half of the widget and has no QObject of its own, so Qt cannot find this
    // interface through an object; the group registers it by hand and reaches it by id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent()->window(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(buttons_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return {};
        }
        return button_ == SpinButtons::UpButton ? QStringLiteral("Augmenter")
                                                : QStringLiteral("Diminuer");
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    // Once the widget is gone the button reports itself invisible and disabled; each test checks
    // isValid() first so that a null pointer is not followed.
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = !isValid() || !buttons_->isVisible();
        state.disabled = !isValid() || !buttons_->isEnabled();
        state.pressed = isValid() && buttons_->pressedButton() == button_;
        return state;
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect local = buttons_->buttonRect(button_);
        // Tools expect screen coordinates, so the corner is mapped and the size kept.
        return {buttons_->mapToGlobal(local.topLeft()), local.size()};
    }
    // The cast matters: the action interface is a second base class with an address of its own,
    // and a plain `this` turned into void* would point at the wrong one.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        // No button is marked as pressed and the hold timer is not started, so an action gives one
        // step and no repeat.
        if (actionName == pressAction() && isValid() && buttons_->isEnabled()) {
            // As a click: the field takes the focus first (its window made active, as a click
            // would), then steps once.
            emit buttons_->pressedByTool();
            emit buttons_->buttonPressed();
            emit buttons_->stepped(button_ == SpinButtons::UpButton ? 1 : -1);
        }
    }
    QStringList keyBindingsForAction(const QString& /*actionName*/) const override { return {}; }

private:
    // Becomes null when the widget is destroyed, which is what isValid() tests.
    QPointer<SpinButtons> buttons_;
    SpinButtons::Button button_;
};

// The pair as a group of two buttons, made once each so that their identities hold.
class AccessibleSpinButtons : public QAccessibleWidget {
public:
    explicit AccessibleSpinButtons(SpinButtons* buttons)
        : QAccessibleWidget(buttons, QAccessible::Grouping) {
        // The order of this list sets the child indexes, up 0 and down 1, which childAt() relies
        // on.
        for (const SpinButtons::Button button : {SpinButtons::UpButton, SpinButtons::DownButton}) {
            ids_.append(QAccessible::registerAccessibleInterface(
                new AccessibleSpinButton(buttons, button)));
        }
    }
    ~AccessibleSpinButtons() override {
        // The registered interfaces are held by Qt under their ids; deleting them by id also takes
        // them out of its registry.
        for (const QAccessible::Id id : std::as_const(ids_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return int(ids_.size()); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < ids_.size() ? QAccessible::accessibleInterface(ids_[index])
                                                 : nullptr;
    }
    // Children are compared by id. An interface that is not one of the two gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return int(ids_.indexOf(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child))));
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto* buttons = static_cast<const SpinButtons*>(widget());
        // The point comes in screen coordinates, while buttonAt() works in the widget's own.
        const SpinButtons::Button button = buttons->buttonAt(buttons->mapFromGlobal(QPoint(x, y)));
        return button == SpinButtons::NoButton ? nullptr
                                               : child(button == SpinButtons::UpButton ? 0 : 1);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return QStringLiteral("Boutons de réglage");
        }
        return QAccessibleWidget::text(t);
    }

private:
    QList<QAccessible::Id> ids_;
};

// Called with the class name of the object and, failing a match, of its base classes. The name
// must carry the namespace, as the meta-object spells it.
QAccessibleInterface* SpinButtonsAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::SpinButtons") && object->isWidgetType()) {
        return new AccessibleSpinButtons(static_cast<SpinButtons*>(object));
    }
    return nullptr;
}

} // namespace

SpinButtons::SpinButtons(QWidget* parent) : QWidget(parent) {
    // Done once for all pairs, and before an interface can be asked of the first one.
    static const bool accessible = (QAccessible::installFactory(SpinButtonsAccessibility), true);
    Q_UNUSED(accessible);
    // The field keeps the keyboard focus; pressing a button hands it to the field instead.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(&timer_, &QTimer::timeout, this, &SpinButtons::repeatTick);
}

QRect SpinButtons::buttonRect(Button button) const {
    // With an odd height the lower button gets the spare row: 31 px gives 15 rows to the up button
    // and 16 to the down button, with no gap or overlap.
    const int upHeight = height() / 2;
    switch (button) {
    case UpButton:
        return {0, 0, width(), upHeight};
    case DownButton:
        return {0, upHeight, width(), height() - upHeight};
    case NoButton:
        break;
    }
    // An empty rectangle, which contains no point.
    return {};
}

SpinButtons::Button SpinButtons::buttonAt(const QPoint& position) const {
    if (buttonRect(UpButton).contains(position)) {
        return UpButton;
    }
    if (buttonRect(DownButton).contains(position)) {
        return DownButton;
    }
    return NoButton;
}

QSize SpinButtons::sizeHint() const {
    return {ButtonWidth, 2 * ButtonWidth};
}

// Needs a pressed button: anything but UpButton counts as down, so the callers check pressed_
// first and clear it only afterwards.
void SpinButtons::step() {
    emit stepped(pressed_ == UpButton ? 1 : -1);
}

void SpinButtons::repeatTick() {
    if (pressed_ == NoButton) {
        timer_.stop();
        return;
    }
    // Replaces the first, longer delay from the first tick on. A button held for 650 ms ticks at
    // about 400, 500 and 600 ms, and the release adds a fourth step if the pointer is still on it.
    // Off the button the timer keeps ticking without stepping, so stepping resumes at the same
    // pace when the pointer returns.
    timer_.setInterval(RepeatInterval);
    if (isPointerOnPressedButton()) {
        step();
    }
}

void SpinButtons::mousePressEvent(QMouseEvent* event) {
    // While one button is held, further presses are ignored and go on to the parent widget, so the
    // held button stays the one that repeats.
    if (event->button() != Qt::LeftButton || pressed_ != NoButton) {
        event->ignore();
        return;
    }
    const Button button = buttonAt(event->position().toPoint());
    if (button == NoButton) {
        return;
    }
    // Set before the signal below, so that its receivers already see which button is pressed.
    pressed_ = button;
    hover_ = button;
    update();
    // The field's enter event runs before any step.
    emit buttonPressed();
    // The press itself does not step; the first step comes from this delay running out or from the
    // release.
    timer_.start(FirstRepeatDelay);
}

// Qt keeps sending moves to the pressed widget when the pointer leaves it, so hover_ turns to
// NoButton there. pressed_ stays, which lets the pointer come back to the held button.
void SpinButtons::mouseMoveEvent(QMouseEvent* event) {
    const Button hover = buttonAt(event->position().toPoint());
    if (hover != hover_) {
        hover_ = hover;
        update();
    }
}

void SpinButtons::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || pressed_ == NoButton) {
        return;
    }
    timer_.stop();
    // Taken from the release itself, since the pointer may have moved after the last move event.
    hover_ = buttonAt(event->position().toPoint());
    const bool onButton = isPointerOnPressedButton();
    if (onButton) {
        // Runs while pressed_ is still set, because step() reads the direction from it. A release
        // away from the button adds no step, but the repeats already made stand.
        step();
    }
    pressed_ = NoButton;
    update();
}

void SpinButtons::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    for (const Button button : {UpButton, DownButton}) {
        QStyleOptionButton option;
        option.initFrom(this);
        option.rect = buttonRect(button);
        // A held button is drawn raised again while the pointer is off it, which shows that a
        // release there will not step.
        const bool down = pressed_ == button && hover_ == button;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        // Leaves a 9 px wide arrow box in a button 15 px wide; the sunken state moves it by one
        // pixel to follow the bevel.
        const int inset = 3;
        arrow.rect = option.rect.adjusted(inset, inset, -inset, -inset);
        if (down) {
            arrow.rect.translate(1, 1);
        }
        // Changes only the option's copy of the palette, for all its colour groups, so the colour
        // is the same when the widget is disabled.
        arrow.palette.setColor(QPalette::ButtonText, clBlack);
        style()->drawPrimitive(button == UpButton ? QStyle::PE_IndicatorArrowUp
                                                  : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
    }
}

} // namespace platform
