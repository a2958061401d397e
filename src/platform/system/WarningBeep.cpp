// SPDX-License-Identifier: MIT
// Stands for the system's warning beep.
#include "platform/system/WarningBeep.h"

#include <QApplication>

namespace platform {

void WarningBeep() {
    QApplication::beep();
}

} // namespace platform
