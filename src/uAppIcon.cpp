// SPDX-License-Identifier: MIT
// The program's icon, built from the pictures kept among the program's resources.
#include "uAppIcon.h"

#include <QString>

QIcon AppIcon() {
    QIcon icon;
    for (const int size : {16, 32, 48, 256}) {
        icon.addFile(QStringLiteral(":/app/voltaris-%1.png").arg(size), QSize(size, size));
    }
    return icon;
}
