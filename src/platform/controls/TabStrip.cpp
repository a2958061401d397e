// SPDX-License-Identifier: MIT
// Stands for the tab strip along the top of the main window.
#include "platform/controls/TabStrip.h"

#include "platform/controls/FontSubstitutes.h"
#include "platform/controls/Look.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOption>

namespace platform {

namespace {

// The caption stands 8 px in from the tab's left edge and 2 px down from its top, with as much
// room again on its right.
constexpr int captionLeft = 8;
constexpr int captionTop = 2;
// The longest side one scroller button may have; scrollerRect() makes the buttons smaller on a
// lower strip.
constexpr int scrollButton = 16;

// One tab of the strip as assistive tools see it: a page tab named by its caption, selected or not.
class AccessibleTab : public QAccessibleInterface {
public:
    AccessibleTab(TabStrip* strip, int index) : strip_(strip), index_(index) {}

    // An interface can outlive its tab: setTabs may shorten the list, and the strip itself may be
    // gone. The methods that read the strip's tabs check this first.
    bool isValid() const override { return strip_ != nullptr && index_ < strip_->tabs().size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return parent()->window(); }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(strip_);
    }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
    QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && isValid() ? strip_->tabs().at(index_) : QString();
    }
    void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
    QAccessible::State state() const override {
        QAccessible::State state;
        state.selectable = true;
        state.selected = isValid() && strip_->tabIndex() == index_;
        // A tab counts as invisible once it no longer exists, and also while the whole strip is
        // hidden.
        state.invisible = !isValid() || !strip_->isVisible();
        return state;
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // tabRect works in the strip's own coordinates, while assistive tools expect screen
        // coordinates, so the corner is mapped and the size kept.
        const QRect tab = strip_->tabRect(index_);
        return {strip_->mapToGlobal(tab.topLeft()), tab.size()};
    }

private:
    // Turns null by itself when the strip is destroyed, which isValid() relies on.
    QPointer<TabStrip> strip_;
    int index_;
};

// The strip as assistive tools see it: a list of page tabs, one child per tab.
class AccessibleTabStrip : public QAccessibleWidget {
public:
    explicit AccessibleTabStrip(TabStrip* strip)
        : QAccessibleWidget(strip, QAccessible::PageTabList) {}
    // Registering a tab's interface hands it to Qt's accessibility cache, so it is released there
    // by its id and not with a plain delete.
    ~AccessibleTabStrip() override {
        for (const QAccessible::Id id : std::as_const(tabs_)) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    int childCount() const override { return int(strip()->tabs().size()); }
    // Interfaces are kept by position, not by caption. When three tabs become two, child(2) gives
    // null although its interface stays in tabs_; if a third tab comes back, the same interface
    // serves it.
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        // Each tab's interface is made once and kept, so that its identity holds.
        auto found = tabs_.constFind(index);
        if (found == tabs_.cend()) {
            found = tabs_.insert(
                index, QAccessible::registerAccessibleInterface(new AccessibleTab(strip(), index)));
        }
        return QAccessible::accessibleInterface(*found);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Comparing pointers works because child() returns the same interface for an index each
        // time. The search also creates the interfaces of tabs nobody has asked for yet.
        for (int index = 0; index < childCount(); ++index) {
            if (this->child(index) == child) {
                return index;
            }
        }
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QPoint local = strip()->mapFromGlobal(QPoint(x, y));
        for (int index = 0; index < childCount(); ++index) {
            if (strip()->tabRect(index).contains(local)) {
                return child(index);
            }
        }
        return nullptr;
    }

private:
    TabStrip* strip() const { return static_cast<TabStrip*>(widget()); }

    // Filled on demand by child(), which is const, hence mutable.
    mutable QHash<int, QAccessible::Id> tabs_;
};

// Qt asks its factories with the class names of an object, its own first and then those of its
// bases. The name must carry the namespace, as the meta-object does; null leaves the object to
// other factories.
QAccessibleInterface* TabStripAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::TabStrip") && object->isWidgetType()) {
        return new AccessibleTabStrip(static_cast<TabStrip*>(object));
    }
    return nullptr;
}

} // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    // A static local is initialised once, so the first strip made installs the factory for the
    // whole process.
    static const bool accessible = (QAccessible::installFactory(TabStripAccessibility), true);
    Q_UNUSED(accessible);
    InstallFontSubstitutes();
    setFocusPolicy(Qt::NoFocus);
    // Qt then does not clear the background before painting, so paintEvent must cover every pixel;
    // its first fill does.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(ToQFont(uLook::TabFont));
}

void TabStrip::setTabs(const QStringList& tabs) {
    tabs_ = tabs;
    // The selection stays at its position even if another caption now stands there. With index 2
    // selected, a new list of two tabs leaves none selected (-1).
    if (tabIndex_ >= tabs_.size()) {
        tabIndex_ = -1;
    }
    update();
}

void TabStrip::setTabIndex(int index) {
    // Any index outside the list means no selection: with three tabs, both 5 and -1 give -1.
    const int selected = index >= 0 && index < tabs_.size() ? index : -1;
    if (selected != tabIndex_ && selected >= 0) {
        // Set before the event goes out, because a tool may ask for the tab's state while handling
        // it. Clearing the selection skips this block and sends no event.
        tabIndex_ = selected;
        // Assistive tools follow the selection as they would a tab bar's.
        if (QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(this)) {
            QAccessibleEvent event(strip->child(selected), QAccessible::Selection);
            QAccessible::updateAccessibility(&event);
        }
    }
    tabIndex_ = selected;
    update();
}

QRect TabStrip::tabRect(int index) const {
    if (index < 0 || index >= tabs_.size()) {
        return {};
    }
    // Tabs stand side by side without gaps, each as wide as its caption plus 16 px. Captions 30
    // and 50 px wide give tabs at 0 (46 wide) and at 46 (66 wide).
    const QFontMetrics metrics(font());
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += metrics.horizontalAdvance(tabs_[i]) + 2 * captionLeft;
    }
    return {left, 0, metrics.horizontalAdvance(tabs_[index]) + 2 * captionLeft, height()};
}

QRect TabStrip::scrollerRect() const {
    // Two square buttons at the right end, centred vertically. A strip 24 px high gets 16 px
    // buttons 4 px from the top; one 10 px high gets 10 px buttons at the top.
    const int side = std::min(scrollButton, height());
    return {width() - 2 * side, (height() - side) / 2, 2 * side, side};
}

void TabStrip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), clNavy);

    for (int i = 0; i < tabs_.size(); ++i) {
        const QRect tab = tabRect(i);
        const bool selected = i == tabIndex_;
        painter.fillRect(tab, selected ? clPurple : clNavy);
        painter.setPen(clBlue);
        // A one-pixel outline reaches one pixel beyond the rectangle's right and bottom, so it is
        // drawn that much smaller to stay inside the tab.
        painter.drawRect(tab.adjusted(0, 0, -1, -1));
        painter.setPen(selected ? clYellow : clSilver);
        const QRect caption = tab.adjusted(captionLeft, captionTop, 0, 0);
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tabs_[i]);
    }

    // The scroller: a left and a right button, greyed while there is nothing to scroll to.
    const QRect scroller = scrollerRect();
    const bool canScroll = tabs_.size() > 1;
    // Drawn after the tabs, so the buttons cover any tab that reaches under them.
    for (int half = 0; half < 2; ++half) {
        QStyleOptionButton button;
        button.initFrom(this);
        button.rect = QRect(scroller.left() + half * scroller.width() / 2, scroller.top(),
                            scroller.width() / 2, scroller.height());
        button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.rect.adjusted(4, 4, -4, -4);
        if (!canScroll) {
            // Only the arrow is greyed; the button behind it keeps its normal look.
            arrow.state &= ~QStyle::State_Enabled;
        }
        arrow.palette.setColor(QPalette::ButtonText, clBlack);
        style()->drawPrimitive(half == 0 ? QStyle::PE_IndicatorArrowLeft
                                         : QStyle::PE_IndicatorArrowRight,
                               &arrow, &painter, this);
    }
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    // Clicking a tab selects it; nothing else in the window hears of it.
    for (int i = 0; i < tabs_.size(); ++i) {
        // The same rectangles as in painting, so a click selects the tab seen there. A press
        // beyond the last tab leaves the selection alone.
        if (tabRect(i).contains(event->position().toPoint())) {
            setTabIndex(i);
            return;
        }
    }
}

} // namespace platform
