// SPDX-License-Identifier: MIT
// How a value field writes and reads its number: shared by the conversion panel, which writes the
// converted number, and the real-number spin field, which reads and steps what the user typed.
#pragma once

#include "engine/numtext.h"

#include <string>
#include <string_view>

namespace uFieldNumber {

// A value field's number as text: the fixed text with `precision` decimals from 1 up, the general
// text at 0 (and below).
std::string FormatFieldNumber(double value, int precision, const numtext::NumberFormat& format);

// A value field's text as a number: 0 for a text that is empty once leading and trailing blanks
// and control characters go, 0 (the fields' minimum) for a text that is not a number.
double ReadFieldNumber(std::string_view text, const numtext::NumberFormat& format);

} // namespace uFieldNumber
