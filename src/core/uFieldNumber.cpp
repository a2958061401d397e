// SPDX-License-Identifier: MIT
// How a value field writes and reads its number.
#include "core/uFieldNumber.h"

#include <algorithm>

namespace uFieldNumber {

std::string FormatFieldNumber(double value, int precision, const numtext::NumberFormat& format) {
    return precision >= 1 ? numtext::FormatFixed(value, precision, format)
                          : numtext::FormatGeneral(value, format);
}

double ReadFieldNumber(std::string_view text, const numtext::NumberFormat& format) {
    // Blanks and control characters around the number count for nothing; a text of nothing else
    // reads as 0 rather than as a failed number.
    const bool blank = std::all_of(text.begin(), text.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) <= 0x20; });
    if (blank) {
        return 0.0;
    }
    return numtext::ParseReal(text, format).value_or(0.0);
}

} // namespace uFieldNumber
