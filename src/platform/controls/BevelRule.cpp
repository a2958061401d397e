// SPDX-License-Identifier: MIT
// Stands for a horizontal rule drawn as a lowered line along the top edge of its box.
#include "platform/controls/BevelRule.h"

#include <QPainter>

namespace platform {

BevelRule::BevelRule(QWidget* parent) : QWidget(parent) {
    // A passive decoration: clicks go to whatever lies below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BevelRule::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Dark is the shadow side of a 3-D edge and Light its highlight side.
    painter.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Dark));
    painter.fillRect(QRect(0, 1, width(), 1), palette().color(QPalette::Light));
}

} // namespace platform
