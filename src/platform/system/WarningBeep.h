// SPDX-License-Identifier: MIT
// Stands for the system's warning beep that a refused key sounds; it counts the beeps so that
// tests can tell a refused key that beeped from one that was swallowed silently.
#pragma once

namespace platform {

// Sounds the warning beep once.
void WarningBeep();

// How many beeps have sounded since the program started.
int WarningBeepCount();

} // namespace platform
