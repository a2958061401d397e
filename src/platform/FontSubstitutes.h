// SPDX-License-Identifier: MIT
// Stands for the Windows fonts that the windows name: "MS Sans Serif", "Tahoma", "Arial" and
// "Courier New" are drawn with the metric-compatible Liberation fonts, at the same sizes and
// weights.
#pragma once

#include <future>

namespace platform {

// Registers the substitutions with Qt; harmless to call again. The controls call it themselves
// before they set their fonts.
void InstallFontSubstitutes();

// Loads the system's font configuration (fontconfig reads and parses its configuration files and
// caches: several milliseconds) on a thread of its own, so that it goes on while the application
// starts; Qt takes the configuration loaded. Wait for the answer before the first text is laid out.
std::future<void> LoadFontConfiguration();

} // namespace platform
