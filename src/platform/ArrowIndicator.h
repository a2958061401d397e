// SPDX-License-Identifier: MIT
// Stands for the arrow indicator: a block arrow drawn from a two-frame glyph (unlit, lit) whose
// green and lime pixels take the unlit and lit colours; passive, redrawn on every change.
#pragma once

#include "Look.h"

#include <QColor>
#include <QWidget>

namespace platform {

class ArrowIndicator : public QWidget {
    Q_OBJECT

public:
    enum Direction { pdLeft, pdRight, pdUp, pdDown };

    explicit ArrowIndicator(QWidget* parent = nullptr);

    Direction direction() const { return direction_; }
    void setDirection(Direction direction);

    // Lit (Active) draws the second frame in the High colour; unlit the first in the Low colour.
    bool active() const { return active_; }
    void setActive(bool active);

    QColor paletteLow() const { return low_; }
    void setPaletteLow(const QColor& color);
    QColor paletteHigh() const { return high_; }
    void setPaletteHigh(const QColor& color);

    // The frame as it is drawn now: recoloured, white made transparent. For tests and painting.
    QImage currentFrame() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Direction direction_ = pdRight;
    bool active_ = true;
    QColor low_ = clGreen;
    QColor high_ = clLime;
};

} // namespace platform
