// SPDX-License-Identifier: MIT
// The program's icon, built from the pictures kept among the program's resources.
#include "gui/uAppIcon.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <span>

namespace {

// What the desktop is given for the window: a picture for each size it commonly shows a window's
// icon at (the title bar, the task bar, the window switcher). The 64- and 256-pixel pictures, which
// would take three times as long to decode as these together, are not among them: a desktop that
// shows a larger icon takes the installed one of the desktop entry (or scales the 48-pixel one).
constexpr int WindowIconSizes[] = {16, 32, 48};
// The about box shows the icon at 32 pixels, 64 on a screen of twice the density.
constexpr int AllIconSizes[] = {16, 32, 48, 64, 256};

// Safe on any thread: images only, no pixmaps.
QList<QImage> DecodePictures(std::span<const int> sizes) {
    QList<QImage> pictures;
    for (const int size : sizes) {
        // Read as PNG outright: guessing the format would first ask every image format plugin
        // installed.
        QImageReader reader(QStringLiteral(":/app/voltaris-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        pictures.append(reader.read());
    }
    return pictures;
}

QIcon IconOf(const QList<QImage>& pictures) {
    QIcon icon;
    for (const QImage& picture : pictures) {
        icon.addPixmap(QPixmap::fromImage(picture));
    }
    return icon;
}

} // namespace

// Each picture is decoded when a size asks for it, the first time.
QIcon AppIcon() {
    QIcon icon;
    for (const int size : AllIconSizes) {
        icon.addFile(QStringLiteral(":/app/voltaris-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}

AppIconAtFirstShow::AppIconAtFirstShow()
    : pictures_(std::async(std::launch::async, DecodePictures, std::span(WindowIconSizes))) {
    QCoreApplication::instance()->installEventFilter(this);
}

AppIconAtFirstShow::~AppIconAtFirstShow() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool AppIconAtFirstShow::eventFilter(QObject* watched, QEvent* event) {
    // A window's show event comes after its native window is made and before it is mapped: the
    // icon is there from the window's first sight.
    if (pending_ && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        pending_ = false;
        Apply();
    }
    return false;
}

void AppIconAtFirstShow::Apply() {
    QCoreApplication::instance()->removeEventFilter(this);
    QApplication::setWindowIcon(IconOf(pictures_.get()));
}
