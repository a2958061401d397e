// SPDX-License-Identifier: MIT
// Stands for the rich-text label of the about box's title.
#include "platform/controls/RichTextLabel.h"

namespace platform {

RichTextLabel::RichTextLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setWordWrap(false);
    setAlignment(Qt::AlignRight | Qt::AlignTop);
    setAutoFillBackground(false);
    // A title, not a link or a selectable text.
    setTextInteractionFlags(Qt::NoTextInteraction);
    setFocusPolicy(Qt::NoFocus);
}

} // namespace platform
