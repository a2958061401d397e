// SPDX-License-Identifier: MIT
// Stands for the Windows fonts that the windows name.
#include "platform/controls/FontSubstitutes.h"

#include <QFont>

#include <array>
#include <utility>

namespace platform {

namespace {

// Liberation Sans keeps Arial's metrics, close enough to the two sans-serif screen fonts that the
// layout's label sizes still fit; Liberation Mono keeps Courier New's.
const std::array<std::pair<const char*, const char*>, 4> StandIns{{
    {"MS Sans Serif", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
}};

} // namespace

QString DrawnFamily(const QString& family) {
    for (const auto& [windows, standIn] : StandIns) {
        if (family == QLatin1String(windows)) {
            return QString::fromLatin1(standIn);
        }
    }
    return family;
}

void InstallFontSubstitutes() {
    static const bool installed = [] {
        for (const auto& [windows, standIn] : StandIns) {
            QFont::insertSubstitution(QString::fromLatin1(windows), QString::fromLatin1(standIn));
        }
        return true;
    }();
    (void)installed;
}

} // namespace platform
