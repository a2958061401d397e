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

// The double that the whole text spells, or nothing. Never throws.
std::optional<double> ParseReal(std::string_view text, const NumberFormat& format);

// The 32-bit integer that the whole text spells (decimal, or hexadecimal after "$", "x", "X",
// "0x", "0X" as a 32-bit pattern), or nothing. Never throws.
std::optional<std::int32_t> ParseInteger(std::string_view text);

} // namespace numtext
