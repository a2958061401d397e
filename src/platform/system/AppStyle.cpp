// SPDX-License-Identifier: MIT
// The application's style.
#include "platform/system/AppStyle.h"

#include <QApplication>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QStyleOption>

namespace platform {

namespace {

// The same pictures as the common style's own arrow, at its three sizes, read as PNG outright.
// An empty icon when any of them is missing, so that the caller falls back to the usual way.
QIcon ExtensionArrow(bool rightToLeft) {
    QIcon icon;
    for (const int size : {8, 16, 32}) {
        QImageReader reader(
            QStringLiteral(":/qt-project.org/styles/commonstyle/images/toolbar-ext-h-%1%2.png")
                .arg(rightToLeft ? QStringLiteral("rtl-") : QString())
                .arg(size),
            "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            return {};
        }
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

void AppStyle::install() {
    QApplication::setStyle(new AppStyle(QApplication::style()));
}

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                             const QWidget* widget) const {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        const bool rightToLeft = option != nullptr ? option->direction == Qt::RightToLeft
                                                   : QGuiApplication::isRightToLeft();
        QIcon arrow = ExtensionArrow(rightToLeft);
        if (!arrow.isNull()) {
            return arrow;
        }
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace platform
