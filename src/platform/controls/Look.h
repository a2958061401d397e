// SPDX-License-Identifier: MIT
// The program's named colours and fonts (uLook.h) as the QColor and QFont that the windows and
// controls use.
#pragma once

#include "core/uLook.h"
#include "platform/controls/FontSubstitutes.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace platform {

inline QColor ToQColor(const uLook::Rgb& rgb) {
    return {rgb.red, rgb.green, rgb.blue};
}

// Asked for by the family that draws it (the Liberation stand-in of a Windows name).
inline QFont ToQFont(const uLook::FontFace& face) {
    QFont font(DrawnFamily(
        QString::fromLatin1(face.family.data(), static_cast<qsizetype>(face.family.size()))));
    font.setPixelSize(face.pixelSize);
    font.setBold(face.bold);
    return font;
}

inline const QColor clBlack = ToQColor(uLook::Black);
inline const QColor clNavy = ToQColor(uLook::Navy);
inline const QColor clBlue = ToQColor(uLook::Blue);
inline const QColor clAqua = ToQColor(uLook::Aqua);
inline const QColor clLime = ToQColor(uLook::Lime);
inline const QColor clGreen = ToQColor(uLook::Green);
inline const QColor clRed = ToQColor(uLook::Red);
inline const QColor clYellow = ToQColor(uLook::Yellow);
inline const QColor clPurple = ToQColor(uLook::Purple);
inline const QColor clMaroon = ToQColor(uLook::Maroon);
inline const QColor clSilver = ToQColor(uLook::Silver);
inline const QColor clGrey = ToQColor(uLook::Grey);

} // namespace platform
