// SPDX-License-Identifier: MIT
// Reading a real number and an integer from any text: never a crash, and whatever is accepted is
// a number that writes as text and reads back, with blanks around it changing nothing.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "engine/numtext.h"

#include <cmath>
#include <optional>
#include <string>

namespace {

// The separators the regional settings give: the usual two, and ones of more than one byte.
constexpr char32_t Separators[] = {U'.', U',', U'\u066B', U'\u2396'};

bool WithinRounding(double written, double read) {
    // 15 significant digits: half a unit of the 15th digit, and a little for the binary rounding.
    return std::fabs(read - written) <= std::fabs(written) * 1e-14 + 5e-324;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    numtext::NumberFormat format;
    format.DecimalSeparator = Separators[input.Byte() % std::size(Separators)];
    const std::string text(input.Rest());

    if (const std::optional<double> real = numtext::ParseReal(text, format)) {
        FUZZ_CHECK(std::isfinite(*real));
        // Leading and trailing spaces are allowed around any number.
        FUZZ_CHECK(numtext::ParseReal("  " + text + " ", format) == real);
        const std::optional<double> again =
            numtext::ParseReal(numtext::FormatGeneral(*real, format), format);
        // Only the rounding to 15 digits may carry the largest doubles beyond the range.
        FUZZ_CHECK(again ? WithinRounding(*real, *again) : std::fabs(*real) > 1.7976931348623e308);
    }

    if (const std::optional<std::int32_t> integer = numtext::ParseInteger(text)) {
        FUZZ_CHECK(numtext::ParseInteger(" " + text) == integer);
        FUZZ_CHECK(numtext::ParseInteger(numtext::FormatInteger(*integer)) == integer);
        // A decimal integer is the same number read as a real.
        if (text.find_first_not_of(" +-0123456789") == std::string::npos) {
            FUZZ_CHECK(numtext::ParseReal(text, format) == static_cast<double>(*integer));
        }
    }
    return 0;
}
