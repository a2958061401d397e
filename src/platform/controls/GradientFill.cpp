// SPDX-License-Identifier: MIT
// Stands for the gradient fill behind the about box.
#include "platform/controls/GradientFill.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace platform {

namespace {

int Blend(int start, int end, int y, int height) {
    return start + (end - start) * y / height;
}

} // namespace

GradientFill::GradientFill(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GradientFill::setStartColor(const QColor& color) {
    start_ = color;
    update();
}

void GradientFill::setEndColor(const QColor& color) {
    end_ = color;
    update();
}

QColor GradientFill::bandColor(const QColor& start, const QColor& end, int y, int height) {
    if (height <= 0) {
        return start;
    }
    return QColor(Blend(start.red(), end.red(), y, height),
                  Blend(start.green(), end.green(), y, height),
                  Blend(start.blue(), end.blue(), y, height));
}

void GradientFill::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect dirty = event->rect();
    const int h = height();
    for (int y = std::max(dirty.top(), 0); y <= std::min(dirty.bottom(), h - 1); ++y) {
        painter.fillRect(QRect(0, y, width(), 1), bandColor(start_, end_, y, h));
    }
}

} // namespace platform
