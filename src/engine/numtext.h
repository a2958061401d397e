// SPDX-License-Identifier: MIT
// Number text: how a double or an integer is written for the user and read back, in the regional
// format the caller gives. Plain C++ without Qt; texts are UTF-8.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace numtext {

// The regional number settings. Separators are single Unicode characters.
struct NumberFormat {
    char32_t DecimalSeparator = U'.';
    char32_t ThousandSeparator = U','; // never written, never read
    char32_t DateSeparator = U'/';     // refused by the value fields' key filter
    char32_t TimeSeparator = U':';     // refused by the value fields' key filter
};

// General text: at most 15 significant digits, fixed-point from 1E-4 up to below 1E15,
// scientific ("1,5E20", "1E-5") outside; never any grouping.
std::string FormatGeneral(double x, const NumberFormat& format);

// Fixed text with `decimals` decimals (above 18 taken as 18; below 1 the general text is written);
// from 1E15 up the general text, with the exponent padded to `decimals` digits for 1 to 4.
std::string FormatFixed(double x, int decimals, const NumberFormat& format);

// Decimal digits of n, "-" in front when negative.
std::string FormatInteger(std::int32_t n);

// The double that the whole text spells, or nothing. Never throws. A text beyond the largest
// double fails, except one that is the largest double rounded at its last written digit (its own
// general text "1,79769313486232E308" among them), which reads as that double.
std::optional<double> ParseReal(std::string_view text, const NumberFormat& format);

// A number pasted in the regional format with its integer digits grouped ("1 234,5", with a
// space, a no-break space U+00A0, a narrow no-break space U+202F or the format's ThousandSeparator
// between groups of three after the first, one character throughout): the text without the
// grouping, when what remains is a number ParseReal reads. The text itself when it holds no
// grouping and ParseReal reads it; nothing for any other text.
std::optional<std::string> WithoutGrouping(std::string_view text, const NumberFormat& format);

// The 32-bit integer that the whole text spells (decimal, or hexadecimal after "$", "x", "X",
// "0x", "0X" as a 32-bit pattern), or nothing. Never throws.
std::optional<std::int32_t> ParseInteger(std::string_view text);

} // namespace numtext
