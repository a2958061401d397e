// SPDX-License-Identifier: MIT
// Stands for the pair of spin buttons at the right edge of a spin field.
#include "SpinButtons.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace platform {

SpinButtons::SpinButtons(QWidget* parent) : QWidget(parent) {
    // The field keeps the keyboard focus; pressing a button hands it to the field instead.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    connect(&timer_, &QTimer::timeout, this, &SpinButtons::repeatTick);
}

// The halves meet without overlap, and an odd height gives the spare row to the lower one: 21 px
// splits into 10 and 11.
QRect SpinButtons::buttonRect(Button button) const {
    const int upHeight = height() / 2;
    switch (button) {
    case UpButton:
        return {0, 0, width(), upHeight};
    case DownButton:
        return {0, upHeight, width(), height() - upHeight};
    case NoButton:
        break;
    }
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

// Anything but UpButton counts as down, so callers must make sure that a button is pressed and
// still recorded in pressed_.
void SpinButtons::step() {
    emit stepped(pressed_ == UpButton ? 1 : -1);
}

void SpinButtons::repeatTick() {
    if (pressed_ == NoButton) {
        timer_.stop();
        return;
    }
    // The first timeout comes after FirstRepeatDelay; from then on the timer runs at
    // RepeatInterval. It keeps running while the pointer is off the button, so stepping resumes
    // when the pointer returns.
    timer_.setInterval(RepeatInterval);
    if (isPointerOnPressedButton()) {
        step();
    }
}

void SpinButtons::mousePressEvent(QMouseEvent* event) {
    // A second press during a hold is refused, so pressed_ and the running timer stay with the
    // first button.
    if (event->button() != Qt::LeftButton || pressed_ != NoButton) {
        event->ignore();
        return;
    }
    const Button button = buttonAt(event->position().toPoint());
    if (button == NoButton) {
        return;
    }
    pressed_ = button;
    hover_ = button;
    update();
    // The field's enter event runs before any step.
    emit buttonPressed();
    // No step is made on the press itself. A click shorter than the delay therefore steps just
    // once, in mouseReleaseEvent.
    timer_.start(FirstRepeatDelay);
}

void SpinButtons::mouseMoveEvent(QMouseEvent* event) {
    // During a hold Qt also reports positions outside the widget; these give NoButton, and the
    // pressed button is drawn raised again.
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
    hover_ = buttonAt(event->position().toPoint());
    const bool onButton = isPointerOnPressedButton();
    // The step must come before pressed_ is cleared, because step() takes its direction from it.
    // Letting go away from the button makes no step, which lets the user cancel a click.
    if (onButton) {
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
        // Sunken needs both: the button was pressed and the pointer is still over it.
        const bool down = pressed_ == button && hover_ == button;
        option.state |= down ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &option, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        const int inset = 3;
        arrow.rect = option.rect.adjusted(inset, inset, -inset, -inset);
        if (down) {
            // The arrow moves one pixel right and down with the sunken bevel, so the whole button
            // seems to move.
            arrow.rect.translate(1, 1);
        }
        arrow.palette.setColor(QPalette::ButtonText, Qt::black);
        style()->drawPrimitive(button == UpButton ? QStyle::PE_IndicatorArrowUp
                                                  : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
    }
}

} // namespace platform
