// SPDX-License-Identifier: MIT
// Stands for the Windows fonts that the windows name.
#include "FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <qpa/qplatformfontdatabase.h>

namespace platform {

void InstallFontSubstitutes() {
    static const bool installed = [] {
        // Liberation Sans keeps Arial's metrics, close enough to the two sans-serif screen fonts
        // that the layout's label sizes still fit; Liberation Mono keeps Courier New's.
        const QString sans = QStringLiteral("Liberation Sans");
        const QString mono = QStringLiteral("Liberation Mono");
        const struct {
            QString windowsName;
            const QString& standIn;
        } standIns[] = {
            {QStringLiteral("MS Sans Serif"), sans},
            {QStringLiteral("Tahoma"), sans},
            {QStringLiteral("Arial"), sans},
            {QStringLiteral("Courier New"), mono},
        };
        // A Windows name becomes another name of its stand-in's family: a font asking for it is
        // then matched at once, where a substitute is only tried after the system has been asked
        // for every fallback of a family it does not have, which takes longer than building the
        // font itself. Where the stand-in is missing, the substitute is kept.
        const QStringList present = QFontDatabase::families();
        for (const auto& [windowsName, standIn] : standIns) {
            if (present.contains(standIn)) {
                QPlatformFontDatabase::registerAliasToFontFamily(standIn, windowsName);
            } else {
                QFont::insertSubstitution(windowsName, standIn);
            }
        }
        return true;
    }();
    (void)installed;
}

} // namespace platform
