// SPDX-License-Identifier: MIT
// Stands for the Windows fonts that the windows name: "MS Sans Serif", "Tahoma", "Arial" and
// "Courier New" are drawn with the metric-compatible Liberation fonts, at the same sizes and
// weights.
#pragma once

namespace platform {

// Makes each Windows name another name of its stand-in's family in the application's font
// database (a substitution where the stand-in is not installed); harmless to call again. Needs the
// application object. The controls call it themselves before they set their fonts.
void InstallFontSubstitutes();

} // namespace platform
