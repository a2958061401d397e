// SPDX-License-Identifier: MIT
// Stands for the scrolling text of the about box.
#include "platform/controls/ScrollText.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <algorithm>

namespace platform {

namespace {

// The line as assistive tools read it: a static text, whatever its position in the scrolling.
class AccessibleScrollText : public QAccessibleWidget {
public:
    explicit AccessibleScrollText(ScrollText* text)
        : QAccessibleWidget(text, QAccessible::StaticText) {}

    // The shown line serves as the name only while no accessible name is set on the widget, so a
    // name given by the program wins. The other kinds of text come from the base class.
    QString text(QAccessible::Text t) const override {
        const auto* line = static_cast<const ScrollText*>(widget());
        if (t == QAccessible::Name && line->accessibleName().isEmpty()) {
            return line->text();
        }
        return QAccessibleWidget::text(t);
    }
};

// Qt tries the factories with the object's own class name and then with those of its base classes,
// so a derived widget matches here as well. Null leaves the object to the other factories.
QAccessibleInterface* ScrollTextAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::ScrollText") && object->isWidgetType()) {
        return new AccessibleScrollText(static_cast<ScrollText*>(object));
    }
    return nullptr;
}

} // namespace

ScrollText::ScrollText(QWidget* parent) : QWidget(parent) {
    // The static local installs the factory once, when the first of these widgets is built; the
    // comma expression only gives it a value to hold.
    static const bool accessible = (QAccessible::installFactory(ScrollTextAccessibility), true);
    Q_UNUSED(accessible);
    // The background colour fills every pixel, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

ScrollText::~ScrollText() {
    stop();
}

void ScrollText::setText(const QString& text) {
    if (text_ != text) {
        text_ = text;
        // With an accessible name set, the name that tools read does not change with the text, so
        // no event is sent.
        if (accessibleName().isEmpty()) {
            QAccessibleEvent event(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        }
    }
    update();
}

void ScrollText::setTextColor(const QColor& color) {
    textColor_ = color;
    update();
}

void ScrollText::setBackgroundColor(const QColor& color) {
    backgroundColor_ = color;
    update();
}

void ScrollText::setInterval(int milliseconds) {
    interval_ = milliseconds;
    // A running timer is restarted so that the new interval holds at once. During a drag the timer
    // is stopped, and the release starts it with the new value.
    if (timer_.isActive()) {
        timer_.start(interval_, this);
    }
}

void ScrollText::start() {
    // A drag holds the steps; its release starts them.
    if (dragging_) {
        resumeAfterDrag_ = true;
        return;
    }
    if (!timer_.isActive()) {
        timer_.start(interval_, this);
    }
}

void ScrollText::stop() {
    timer_.stop();
    // Without this, a stop during a drag would be undone when the mouse button is released.
    resumeAfterDrag_ = false;
}

int ScrollText::blockHeight() const {
    return fontMetrics().height();
}

int ScrollText::blockWidth() const {
    return fontMetrics().horizontalAdvance(text_);
}

void ScrollText::step() {
    const int p = position();
    // With a block 16 px high, position -16 still moves on to -17, which leaves one empty row
    // below the block; the next step finds 16 < 17 and goes back to the bottom edge.
    moveBlock(blockHeight() < -p ? height() : p - 1);
}

void ScrollText::moveBlock(int position) {
    position_ = position;
    update();
}

void ScrollText::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), backgroundColor_);
    painter.setPen(textColor_);
    // The box is at least as wide as the text, so a long line is cut by the widget's edge and not
    // by the box.
    painter.drawText(QRect(0, position(), std::max(blockWidth(), width()), blockHeight()),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text_);
}

void ScrollText::timerEvent(QTimerEvent* event) {
    if (event->timerId() == timer_.timerId()) {
        step();
        return;
    }
    QWidget::timerEvent(event);
}

void ScrollText::mousePressEvent(QMouseEvent* event) {
    const QPoint pointer = event->position().toPoint();
    if (event->button() != Qt::LeftButton || !blockRect().contains(pointer)) {
        QWidget::mousePressEvent(event);
        return;
    }
    dragging_ = true;
    // Read before the timer is stopped, or the drag would forget that the text was scrolling.
    resumeAfterDrag_ = timer_.isActive();
    timer_.stop();
    lastPointerY_ = pointer.y();
}

void ScrollText::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // The text follows the pointer's vertical moves. Dragged wholly out of the area it wraps to
    // the other edge and goes on following from there.
    const int pointerY = event->position().toPoint().y();
    // Moves are relative: a pointer going from y 40 to 37 lifts the block by 3 px from wherever it
    // is. That is why the drag can go on after a wrap.
    int p = position() + (pointerY - lastPointerY_);
    lastPointerY_ = pointerY;
    if (p < -blockHeight()) {
        p = height();
    } else if (p > height()) {
        p = -blockHeight();
    }
    moveBlock(p);
}

void ScrollText::mouseReleaseEvent(QMouseEvent* event) {
    if (!dragging_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    if (resumeAfterDrag_) {
        resumeAfterDrag_ = false;
        timer_.start(interval_, this);
    }
}

} // namespace platform
