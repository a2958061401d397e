// SPDX-License-Identifier: MIT
// The program's icon, built from the pictures kept among the program's resources.
#include "uAppIcon.h"

#include <QApplication>
#include <QEvent>
#include <QImageReader>
#include <QPixmap>
#include <QString>

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 256}) {
        // Read as PNG outright: guessing the format would first ask every image format plugin
        // installed.
        QImageReader reader(QStringLiteral(":/app/voltaris-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

AppIconOnceDrawn::AppIconOnceDrawn() {
    QCoreApplication::instance()->installEventFilter(this);
}

void AppIconOnceDrawn::SetMainWindow(QWidget* window) {
    window_ = window;
}

bool AppIconOnceDrawn::eventFilter(QObject* watched, QEvent* event) {
    if (pending_ && watched->isWidgetType()) {
        const auto* widget = static_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && window_ != nullptr && widget->window() == window_) {
            // Queued, so that it runs once the whole window is painted and on the screen.
            pending_ = false;
            QMetaObject::invokeMethod(
                this, [this] { Apply(); }, Qt::QueuedConnection);
        } else if (event->type() == QEvent::Show && widget->isWindow() && widget != window_) {
            pending_ = false;
            Apply();
        }
    }
    return false;
}

void AppIconOnceDrawn::Apply() {
    QCoreApplication::instance()->removeEventFilter(this);
    QApplication::setWindowIcon(AppIcon());
}
