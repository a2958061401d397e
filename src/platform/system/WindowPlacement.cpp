// SPDX-License-Identifier: MIT
#include "platform/system/WindowPlacement.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

namespace platform {

void CentreOnScreen(QWidget& window) {
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    QRect frame = window.frameGeometry();
    // The centre is that of the full screen, panels and taskbars included.
    frame.moveCenter(screen->geometry().center());
    // For a top-level window move() sets the frame's corner, not the client area's, so no title
    // bar offset is needed.
    window.move(frame.topLeft());
}

} // namespace platform
