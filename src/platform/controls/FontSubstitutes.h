// SPDX-License-Identifier: MIT
// Stands for the Windows fonts that the windows name: "MS Sans Serif", "Tahoma", "Arial" and
// "Courier New" are drawn with the metric-compatible Liberation fonts, at the same sizes and
// weights.
#pragma once

#include <QString>

namespace platform {

// The family that draws a font the windows name: the Liberation stand-in of a Windows name, any
// other name as it is. The program's own fonts are asked for by it, so that fontconfig is never
// asked for a name it does not have (each miss costs a full search for a substitute).
QString DrawnFamily(const QString& family);

// Registers the substitutions with Qt, for a font named by its Windows name all the same; harmless
// to call again. The controls call it themselves before they set their fonts.
void InstallFontSubstitutes();

} // namespace platform
