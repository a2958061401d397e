// SPDX-License-Identifier: MIT
// The application's style: the desktop's own, but the menu bar's overflow button gets its arrow
// without Qt asking every image format plugin what a PNG file is. A menu bar builds that button
// when it is made, and reading the arrow the usual way loads the GIF, ICO and JPEG plugins (and the
// JPEG library) into a program that shows no such picture.
#pragma once

#include <QProxyStyle>

namespace platform {

class AppStyle : public QProxyStyle {
    Q_OBJECT

public:
    // Wraps `base` and takes it over.
    explicit AppStyle(QStyle* base);

    // Wraps the application's current style and makes the result the application's style. Call it
    // once, after the application object is made and before any widget.
    static void install();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

} // namespace platform
