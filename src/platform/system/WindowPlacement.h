// SPDX-License-Identifier: MIT
// Placing top-level windows on the screen.
#pragma once

class QWidget;

namespace platform {

// Moves the window so that its whole frame, title bar included as far as the window system has
// told it, is centred on the screen the window is on (the primary screen before it has one).
void CentreOnScreen(QWidget& window);

} // namespace platform
