// SPDX-License-Identifier: MIT
// Writing numbers: any double and any number of decimals give text of the expected shape that
// reads back within its rounding; any integer reads back exactly.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/numtext.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace {

constexpr char32_t Separators[] = {U'.', U',', U'\u066B'};

std::string Utf8(char32_t c) {
    std::string text;
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
    return text;
}

// Digits, one separator at most, a sign, the exponent's "E": never a blank or a grouping mark.
bool WellFormed(const std::string& text, const std::string& separator) {
    std::string rest = text;
    if (const auto at = rest.find(separator); at != std::string::npos) {
        rest.erase(at, separator.size());
        if (rest.find(separator) != std::string::npos) {
            return false;
        }
    }
    return !rest.empty() && rest.find_first_not_of("-0123456789E") == std::string::npos;
}

// The largest doubles round, at 15 digits, to a text beyond the range, which then reads as
// nothing; every other text comes back.
bool ReadsBack(double x, const std::optional<double>& read, double tolerance) {
    if (!read) {
        return std::fabs(x) > 1.7976931348623e308;
    }
    return std::fabs(*read - x) <= tolerance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const auto x = input.Raw<double>();
    const int decimals = static_cast<std::int8_t>(input.Byte()); // -128 to 127
    numtext::NumberFormat format;
    format.DecimalSeparator = Separators[input.Byte() % std::size(Separators)];
    const auto n = input.Raw<std::int32_t>();
    const std::string separator = Utf8(format.DecimalSeparator);

    FUZZ_CHECK(numtext::ParseInteger(numtext::FormatInteger(n)) == n);

    const std::string general = numtext::FormatGeneral(x, format);
    const std::string fixed = numtext::FormatFixed(x, decimals, format);
    if (!std::isfinite(x)) {
        FUZZ_CHECK(general == (std::isnan(x) ? "NAN" : x < 0 ? "-INF" : "INF"));
        FUZZ_CHECK(fixed == general);
        return 0;
    }
    FUZZ_CHECK(WellFormed(general, separator));
    FUZZ_CHECK(WellFormed(fixed, separator));
    const double relative = std::fabs(x) * 1e-14 + 5e-324;
    FUZZ_CHECK(ReadsBack(x, numtext::ParseReal(general, format), relative));

    // Below 1E15 and with 1 to 18 decimals: exactly that many decimals, rounded at the last one
    // or at the 15th significant digit, whichever comes first.
    const int shown = std::min(decimals, 18);
    if (shown >= 1 && std::fabs(x) < 9.99999999999999e14) {
        const auto at = fixed.find(separator);
        FUZZ_CHECK(at != std::string::npos);
        FUZZ_CHECK(fixed.size() - at - separator.size() == static_cast<std::size_t>(shown));
        FUZZ_CHECK(fixed.find('E') == std::string::npos);
        const double step = 0.5 * std::pow(10.0, -shown);
        FUZZ_CHECK(ReadsBack(x, numtext::ParseReal(fixed, format), relative + step * 1.000001));
    } else {
        FUZZ_CHECK(ReadsBack(x, numtext::ParseReal(fixed, format), relative));
    }
    return 0;
}
