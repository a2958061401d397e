// SPDX-License-Identifier: MIT
// Stands for the window system's notice that a window was destroyed by someone else (another X
// client's XDestroyWindow, as `xdotool windowclose` does): Qt itself does nothing then.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

// Watches the native events of the application for the destruction of `window`'s own native
// window, which only another program can cause while the widget lives; emits `lost` once, from
// the event loop. Only X11 (xcb) tells it; elsewhere nothing is emitted.
class WindowLossWatch : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    explicit WindowLossWatch(QWidget& window, QObject* parent = nullptr);
    ~WindowLossWatch() override;

    WindowLossWatch(const WindowLossWatch&) = delete;
    WindowLossWatch& operator=(const WindowLossWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    void lost();

private:
    QPointer<QWidget> window_;
    bool emitted_ = false;
};

} // namespace platform
