// SPDX-License-Identifier: MIT
// The window destroyed by another program, seen in the window system's own events.
#include "platform/system/WindowLossWatch.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QWindow>

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define VOLTARIS_HAVE_XCB 1
#endif

namespace platform {

WindowLossWatch::WindowLossWatch(QWidget& window, QObject* parent)
    : QObject(parent), window_(&window) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

WindowLossWatch::~WindowLossWatch() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
    }
}

bool WindowLossWatch::nativeEventFilter(const QByteArray& eventType, void* message,
                                        qintptr* /*result*/) {
#if defined(VOLTARIS_HAVE_XCB)
    if (emitted_ || window_ == nullptr || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) {
        return false;
    }
    const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
    // Qt destroys a native window only with its widget, or as it makes a new one for the same
    // widget, whose id is then another: a match is someone else's doing.
    const QWindow* handle = window_->windowHandle();
    if (handle != nullptr && handle->handle() != nullptr &&
        destroyed->window == static_cast<xcb_window_t>(handle->winId())) {
        emitted_ = true;
        QMetaObject::invokeMethod(this, &WindowLossWatch::lost, Qt::QueuedConnection);
    }
#else
    Q_UNUSED(eventType)
    Q_UNUSED(message)
#endif
    return false;
}

} // namespace platform
