// SPDX-License-Identifier: MIT
// Stands for the pair of spin buttons at the right edge of a spin field: an up button above a down
// button; a click steps once on release, holding repeats after 400 ms and then every 100 ms.
#pragma once

#include <QTimer>
#include <QWidget>

namespace platform {

// Counts the wheel's turns in whole notches (120 units each, one step per notch); the finer
// turns of high-resolution wheels and touchpads add up until they make a notch.
class WheelNotches {
public:
    static constexpr int NotchDelta = 120;

    // The whole notches that `delta` completes, signed; the rest is kept for the next turn.
    int add(int delta) {
        remainder_ += delta;
        const int notches = remainder_ / NotchDelta;
        remainder_ %= NotchDelta;
        return notches;
    }

private:
    int remainder_ = 0;
};

// Not QAbstractButton's auto-repeat: that one restarts its first 400 ms delay each time the
// pointer comes back onto a held button, where this repeat goes on at its 100 ms pace.
class SpinButtons : public QWidget {
    Q_OBJECT

public:
    enum Button { NoButton, UpButton, DownButton };

    static constexpr int ButtonWidth = 15;
    static constexpr int FirstRepeatDelay = 400;
    static constexpr int RepeatInterval = 100;

    explicit SpinButtons(QWidget* parent = nullptr);

    // The half of the widget each button takes: the up button the top half, the down button the
    // bottom half.
    QRect buttonRect(Button button) const;
    Button buttonAt(const QPoint& position) const;

    Button pressedButton() const { return pressed_; }
    bool isPointerOnPressedButton() const { return pressed_ != NoButton && pressed_ == hover_; }

    // The hold timer: running while a button is held, first with FirstRepeatDelay, then with
    // RepeatInterval.
    const QTimer& repeatTimer() const { return timer_; }
    // What the hold timer does when it fires: one step while the pointer stays on the pressed
    // button, then the shorter interval.
    void repeatTick();

    QSize sizeHint() const override;

signals:
    // Raised first when an assistive tool presses a button: the field takes the focus with its
    // window made active, as a click would do it.
    void pressedByTool();
    // Raised on every press of a button, before any step (the field takes the focus there).
    void buttonPressed();
    // +1 for the up button and -1 for the down button, once per step.
    void stepped(int direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void step();

    QTimer timer_;
    Button pressed_ = NoButton;
    Button hover_ = NoButton;
};

} // namespace platform
