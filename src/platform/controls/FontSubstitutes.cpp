// SPDX-License-Identifier: MIT
// Stands for the Windows fonts that the windows name.
#include "platform/controls/FontSubstitutes.h"

#include <QFont>
#include <QString>

namespace platform {

void InstallFontSubstitutes() {
    static const bool installed = [] {
        // Liberation Sans keeps Arial's metrics, close enough to the two sans-serif screen fonts
        // that the layout's label sizes still fit; Liberation Mono keeps Courier New's.
        const QString sans = QStringLiteral("Liberation Sans");
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitution(QStringLiteral("Tahoma"), sans);
        QFont::insertSubstitution(QStringLiteral("Arial"), sans);
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)installed;
}

} // namespace platform
