// SPDX-License-Identifier: MIT
// Stands for the system's warning beep that a refused key sounds.
#pragma once

namespace platform {

// Sounds the warning beep once.
void WarningBeep();

} // namespace platform
