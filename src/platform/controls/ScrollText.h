// SPDX-License-Identifier: MIT
// Stands for the scrolling text of the about box: one left-aligned line on a plain background that
// rises one pixel per step, leaves through the top and comes in again from the bottom.
#pragma once

#include "platform/controls/Look.h"

#include <QBasicTimer>
#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace platform {

class ScrollText : public QWidget {
    Q_OBJECT

public:
    explicit ScrollText(QWidget* parent = nullptr);
    ~ScrollText() override;

    QString text() const { return text_; }
    void setText(const QString& text);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor& color);

    // Milliseconds between two steps while scrolling is on.
    int interval() const { return interval_; }
    void setInterval(int milliseconds);

    // Scrolling can be started and stopped any number of times; stopping keeps the text where it
    // is and starting again goes on from there.
    void start();
    void stop();
    bool isActive() const { return timer_.isActive(); }

    // One step of the scrolling: a block that lies wholly above the area with at least one empty
    // row below it comes back to the bottom edge; otherwise it rises by one pixel.
    void step();

    // Top of the text block, measured from the top of the area. Until the first step or drag it
    // is the area's height, just below the visible rows.
    int position() const { return position_.value_or(height()); }
    // Height and width of the text block: one line in the widget's font.
    int blockHeight() const;
    int blockWidth() const;
    QRect blockRect() const { return {0, position(), blockWidth(), blockHeight()}; }

    bool isDragging() const { return dragging_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void moveBlock(int position);

    QString text_;
    QColor textColor_{clBlack};
    QColor backgroundColor_{Qt::white};
    int interval_ = 100;
    std::optional<int> position_;
    // The timer belongs to the widget and dies with it, so no step can reach a destroyed widget.
    QBasicTimer timer_;
    bool dragging_ = false;
    bool resumeAfterDrag_ = false;
    int lastPointerY_ = 0;
};

} // namespace platform
