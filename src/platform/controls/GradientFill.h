// SPDX-License-Identifier: MIT
// Stands for the gradient fill behind the about box: horizontal bands one pixel high that run
// from a start colour at the top towards an end colour at the bottom.
#pragma once

#include "platform/controls/Look.h"

#include <QColor>
#include <QWidget>

namespace platform {

class GradientFill : public QWidget {
    Q_OBJECT

public:
    explicit GradientFill(QWidget* parent = nullptr);

    QColor startColor() const { return start_; }
    void setStartColor(const QColor& color);
    QColor endColor() const { return end_; }
    void setEndColor(const QColor& color);

    // The colour of band `y` (0 at the top) in a fill `height` pixels high: each component moves
    // from start to end by (end - start) * y / height, the quotient truncated towards zero, so the
    // bottom band stops one step short of the end colour.
    static QColor bandColor(const QColor& start, const QColor& end, int y, int height);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor start_ = clAqua;
    QColor end_ = clBlue;
};

} // namespace platform
