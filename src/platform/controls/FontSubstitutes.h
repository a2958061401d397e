// SPDX-License-Identifier: MIT
// Stands for the Windows fonts that the windows name: "MS Sans Serif", "Tahoma", "Arial" and
// "Courier New" are drawn with the metric-compatible Liberation fonts, at the same sizes and
// weights.
#pragma once

namespace platform {

// Registers the substitutions with Qt; harmless to call again. The controls call it themselves
// before they set their fonts.
void InstallFontSubstitutes();

} // namespace platform
