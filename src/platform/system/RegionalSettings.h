// SPDX-License-Identifier: MIT
// Stands for the platform's regional number settings: reads the decimal, grouping, date and time
// separators of a Qt locale into a NumberFormat, which the main window holds and hands down.
#pragma once

#include "engine/numtext.h"

#include <QLocale>

namespace platform {

// The separators of `locale`; a separator the locale does not give keeps the NumberFormat default.
numtext::NumberFormat NumberFormatFromLocale(const QLocale& locale);

} // namespace platform
