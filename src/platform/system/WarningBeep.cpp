// SPDX-License-Identifier: MIT
// Stands for the system's warning beep.
#include "platform/system/WarningBeep.h"

#include <QApplication>

namespace platform {

namespace {
int beepCount = 0;
}

void WarningBeep() {
    ++beepCount;
    QApplication::beep();
}

int WarningBeepCount() {
    return beepCount;
}

} // namespace platform
