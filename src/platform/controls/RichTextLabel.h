// SPDX-License-Identifier: MIT
// Stands for the rich-text label of the about box's title: rich text on one line, never wrapped,
// on a transparent background, right-aligned in its box, drawn in the widget's font.
#pragma once

#include <QLabel>

namespace platform {

class RichTextLabel : public QLabel {
    Q_OBJECT

public:
    explicit RichTextLabel(QWidget* parent = nullptr);
};

} // namespace platform
