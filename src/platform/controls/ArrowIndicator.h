// SPDX-License-Identifier: MIT
// Stands for the arrow indicator: a block arrow drawn from a two-frame glyph (unlit, lit) whose
// green and lime pixels take the unlit and lit colours, or as vectors on denser screens; passive.
#pragma once

#include "platform/controls/Look.h"

#include <QColor>
#include <QImage>
#include <QWidget>

class QPainter;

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

    // Draws the arrow centred in the control as it shows it: from the frame's exact pixels where a
    // pixel of the glyph is a pixel of the device, as shapes in the same colours on denser
    // devices, so that it stays as sharp as the text at 1.5 or 2 times the size.
    void draw(QPainter& painter) const;

    QSize sizeHint() const override;

    // What assistive tools hear of the arrow unless its owner says more (accessibleName,
    // accessibleDescription): which way it points, and whether it is lit.
    QString directionText() const;
    QString stateText() const;

signals:
    // The direction, the lit flag or a colour changed.
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Direction direction_ = pdRight;
    bool active_ = true;
    QColor low_ = clGreen;
    QColor high_ = clLime;
};

} // namespace platform
