// SPDX-License-Identifier: MIT
// Number text: writes doubles from their exact decimal expansion, rounded once, and reads text
// through a normalised ASCII copy, so that no C locale ever takes part.
#include "numtext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace numtext {

namespace {

// Significant digits that the general text keeps, and that the fixed text never goes beyond.
constexpr int SignificantDigits = 15;
constexpr int MaxDecimals = 18;

// The decimal digits of a finite, non-zero magnitude: d1.d2d3... × 10^Exponent, d1 non-zero.
struct DecimalDigits {
    std::string Digits;
    int Exponent = 0;
};

// The exact expansion of |x| (x finite, non-zero). A double has at most 767 significant digits,
// so 768 requested digits leave nothing to rounding.
DecimalDigits ExactDigits(double x) {
    constexpr int Precision = 767;
    std::array<char, Precision + 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                      std::chars_format::scientific, Precision);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    const auto e = text.find('e');

    DecimalDigits out;
    out.Digits.reserve(Precision + 1);
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            out.Digits.push_back(c);
        }
    }
    const auto exponent = text.substr(e + 1 + (text[e + 1] == '+' ? 1 : 0));
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.Exponent);
    return out;
}

// Rounds to `count` significant digits, halves away from zero, from the exact digits: a digit of
// 5 or more at the cut means the rest is at least half a unit. `count` may be 0 (the value
// becomes 10^(Exponent + 1) or nothing) or negative (always nothing). The result keeps at most
// `count` digits, trailing zeros removed; empty digits mean the value rounded to zero.
DecimalDigits RoundDigits(const DecimalDigits& exact, int count) {
    DecimalDigits out{{}, exact.Exponent};
    if (count < 0) {
        return out;
    }
    const auto cut = static_cast<std::size_t>(count);
    if (cut >= exact.Digits.size()) {
        out.Digits = exact.Digits;
    } else {
        out.Digits = exact.Digits.substr(0, cut);
        if (exact.Digits[cut] >= '5') {
            auto it = out.Digits.rbegin();
            while (it != out.Digits.rend() && *it == '9') {
                *it = '0';
                ++it;
            }
            if (it == out.Digits.rend()) {
                out.Digits = "1"; // carried out of the first digit; the zeros were trailing ones
                ++out.Exponent;
            } else {
                ++*it;
            }
        }
    }
    while (!out.Digits.empty() && out.Digits.back() == '0') {
        out.Digits.pop_back();
    }
    return out;
}

// The leading 17 significant digits of |x| (x finite, non-zero), rounded once from the exact
// value. Cheap next to the exact expansion, and enough for any rounding to 15 digits or fewer
// but one: a cut that falls on a 5 followed only by zeros may be a true half or only look like
// one, and RoundedDigits asks the exact expansion then.
DecimalDigits LeadingDigits(double x) {
    constexpr int Precision = 16;
    std::array<char, Precision + 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                      std::chars_format::scientific, Precision);
    DecimalDigits out;
    out.Digits.reserve(Precision + 1);
    const char* p = buffer.data();
    out.Digits.push_back(*p);
    p += 2; // the first digit and the point
    out.Digits.append(p, static_cast<std::size_t>(Precision));
    p += Precision + 1; // the digits and the "e"
    const bool negative = *p == '-';
    ++p;
    std::from_chars(p, result.ptr, out.Exponent);
    if (negative) {
        out.Exponent = -out.Exponent;
    }
    return out;
}

// RoundDigits of the exact expansion of |x|, from its leading digits where they decide. When the
// leading digits carried into a new first digit (9.99...9 becoming 10), the exponent is one higher
// than the exact one; every count taken from it rounds to the same digits, one or none.
DecimalDigits RoundedDigits(double x, const DecimalDigits& leading, int count) {
    if (count >= 0 && count < static_cast<int>(leading.Digits.size())) {
        const auto cut = static_cast<std::size_t>(count);
        if (leading.Digits[cut] == '5' &&
            leading.Digits.find_first_not_of('0', cut + 1) == std::string::npos) {
            return RoundDigits(ExactDigits(x), count);
        }
    }
    return RoundDigits(leading, count);
}

void AppendUtf8(std::string& text, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        c = 0xFFFD; // not a character: written as the replacement character
    }
    if (c < 0x80) {
        text.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        text.push_back(static_cast<char>(0xC0 | (c >> 6)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        text.push_back(static_cast<char>(0xE0 | (c >> 12)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        text.push_back(static_cast<char>(0xF0 | (c >> 18)));
        text.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// NAN, INF and -INF, written the same way by both formats; nothing for a finite x.
std::optional<std::string> NonFiniteText(double x) {
    if (std::isnan(x)) {
        return "NAN";
    }
    if (std::isinf(x)) {
        return x < 0 ? "-INF" : "INF";
    }
    return std::nullopt;
}

// Scientific notation of rounded digits, the exponent's digits padded with zeros to
// `exponentWidth`.
std::string ScientificText(bool negative, const DecimalDigits& rounded, char32_t separator,
                           int exponentWidth) {
    std::string text = negative ? "-" : "";
    text.push_back(rounded.Digits.front());
    if (rounded.Digits.size() > 1) {
        AppendUtf8(text, separator);
        text.append(rounded.Digits, 1);
    }
    text.push_back('E');
    if (rounded.Exponent < 0) {
        text.push_back('-');
    }
    const auto exponent = std::to_string(std::abs(rounded.Exponent));
    const auto width = static_cast<std::size_t>(std::max(0, exponentWidth));
    if (exponent.size() < width) {
        text.append(width - exponent.size(), '0');
    }
    text += exponent;
    return text;
}

// The general text of a finite x, the scientific exponent padded to `exponentWidth`.
std::string GeneralText(double x, const NumberFormat& format, int exponentWidth) {
    if (x == 0) {
        return "0";
    }
    const auto rounded = RoundedDigits(x, LeadingDigits(x), SignificantDigits);
    const bool negative = std::signbit(x);
    const int e = rounded.Exponent;
    if (e <= -5 || e >= SignificantDigits) {
        return ScientificText(negative, rounded, format.DecimalSeparator, exponentWidth);
    }

    std::string text = negative ? "-" : "";
    const auto& digits = rounded.Digits;
    if (e < 0) {
        text.push_back('0');
        AppendUtf8(text, format.DecimalSeparator);
        text.append(static_cast<std::size_t>(-e - 1), '0');
        text += digits;
        return text;
    }
    const auto integerCount = static_cast<std::size_t>(e + 1);
    if (digits.size() <= integerCount) {
        text += digits;
        text.append(integerCount - digits.size(), '0');
    } else {
        text.append(digits, 0, integerCount);
        AppendUtf8(text, format.DecimalSeparator);
        text.append(digits, integerCount);
    }
    return text;
}

// ASCII digits only: a script's own digits are never read.
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

constexpr int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Space characters only: tabs and other blanks are refused like any other character.
std::size_t SkipSpaces(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] == ' ') {
        ++pos;
    }
    return pos;
}

double SignedZero(bool negative) {
    return negative ? -0.0 : 0.0;
}

} // namespace

std::string FormatGeneral(double x, const NumberFormat& format) {
    if (auto text = NonFiniteText(x)) {
        return *text;
    }
    return GeneralText(x, format, 0);
}

std::string FormatFixed(double x, int decimals, const NumberFormat& format) {
    if (auto text = NonFiniteText(x)) {
        return *text;
    }
    if (decimals < 1) {
        return GeneralText(x, format, 0);
    }
    decimals = std::min(decimals, MaxDecimals);

    std::string text;
    if (x == 0) {
        text = "0";
        AppendUtf8(text, format.DecimalSeparator);
        text.append(static_cast<std::size_t>(decimals), '0');
        return text;
    }
    const auto leading = LeadingDigits(x);
    if (RoundedDigits(x, leading, SignificantDigits).Exponent >= SignificantDigits) {
        return GeneralText(x, format, decimals <= 4 ? decimals : 0);
    }

    // One rounding, at the 15th significant digit or at the last decimal, whichever comes first.
    const auto rounded =
        RoundedDigits(x, leading, std::min(SignificantDigits, leading.Exponent + decimals + 1));
    const auto& digits = rounded.Digits;
    // The digit of weight 10^power, "0" beyond the kept digits.
    const auto digitAt = [&](int power) {
        const int index = rounded.Exponent - power;
        return index >= 0 && index < static_cast<int>(digits.size())
                   ? digits[static_cast<std::size_t>(index)]
                   : '0';
    };

    // A value that rounds to zero is written without its sign.
    if (!digits.empty() && std::signbit(x)) {
        text.push_back('-');
    }
    for (int power = std::max(0, rounded.Exponent); power >= 0; --power) {
        text.push_back(digitAt(power));
    }
    AppendUtf8(text, format.DecimalSeparator);
    for (int power = -1; power >= -decimals; --power) {
        text.push_back(digitAt(power));
    }
    return text;
}

std::string FormatInteger(std::int32_t n) {
    return std::to_string(n);
}

std::optional<double> ParseReal(std::string_view text, const NumberFormat& format) {
    std::string separator;
    AppendUtf8(separator, format.DecimalSeparator);
    auto pos = SkipSpaces(text, 0);

    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }

    const auto readDigits = [&] {
        const auto start = pos;
        while (pos < text.size() && IsDigit(text[pos])) {
            ++pos;
        }
        return text.substr(start, pos - start);
    };
    auto integerDigits = readDigits();
    std::string_view fractionDigits;
    bool hasSeparator = false;
    if (text.substr(pos).starts_with(separator)) {
        hasSeparator = true;
        pos += separator.size();
        fractionDigits = readDigits();
    }
    if (integerDigits.empty() && !hasSeparator) {
        return std::nullopt;
    }

    // The exponent, whose digits may be missing ("1E" is 1), saturated far beyond any double.
    std::int64_t exponent = 0;
    if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'e')) {
        ++pos;
        bool negativeExponent = false;
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            negativeExponent = text[pos] == '-';
            ++pos;
        }
        for (const char c : readDigits()) {
            exponent = std::min<std::int64_t>(exponent * 10 + (c - '0'), 1'000'000'000);
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    if (SkipSpaces(text, pos) != text.size()) {
        return std::nullopt;
    }

    // Normalised to 0.<significant digits> × 10^scale, so that the exponent handed on stays
    // small whatever the number of digits written.
    std::string significant;
    std::int64_t scale = exponent;
    const auto firstInteger = integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
        integerDigits.remove_prefix(firstInteger);
        significant.append(integerDigits);
        significant.append(fractionDigits);
        scale += static_cast<std::int64_t>(integerDigits.size());
    } else {
        const auto firstFraction = fractionDigits.find_first_not_of('0');
        if (firstFraction != std::string_view::npos) {
            significant.append(fractionDigits.substr(firstFraction));
            scale -= static_cast<std::int64_t>(firstFraction);
        }
    }
    const auto last = significant.find_last_not_of('0');
    if (last == std::string::npos) {
        return SignedZero(negative);
    }
    significant.resize(last + 1);
    if (scale > 400) {
        return std::nullopt;
    }
    if (scale < -400) {
        return SignedZero(negative);
    }

    std::string ascii = negative ? "-0." : "0.";
    ascii += significant;
    ascii += 'e';
    ascii += std::to_string(scale);
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the largest double fails; below half the smallest subnormal is zero.
        if (scale > 0) {
            return std::nullopt;
        }
        return SignedZero(negative);
    }
    if (error != std::errc() || end != ascii.data() + ascii.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> ParseInteger(std::string_view text) {
    auto pos = SkipSpaces(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    auto rest = text.substr(pos);

    std::size_t prefix = 0;
    if (rest.starts_with('$') || rest.starts_with('x') || rest.starts_with('X')) {
        prefix = 1;
    } else if (rest.starts_with("0x") || rest.starts_with("0X")) {
        prefix = 2;
    }
    if (prefix > 0) {
        // A 32-bit pattern: at most eight digits once the leading zeros are dropped.
        rest.remove_prefix(prefix);
        if (rest.empty() ||
            !std::all_of(rest.begin(), rest.end(), [](char c) { return HexValue(c) >= 0; })) {
            return std::nullopt;
        }
        const auto first = std::min(rest.find_first_not_of('0'), rest.size());
        if (rest.size() - first > 8) {
            return std::nullopt;
        }
        std::uint32_t pattern = 0;
        for (const char c : rest.substr(first)) {
            pattern = pattern * 16 + static_cast<std::uint32_t>(HexValue(c));
        }
        if (negative) {
            pattern = 0u - pattern; // the pattern negated, modulo 2^32
        }
        return static_cast<std::int32_t>(pattern);
    }

    if (rest.empty() || !std::all_of(rest.begin(), rest.end(), IsDigit)) {
        return std::nullopt;
    }
    // Accumulated in 64 bits and stopped past the 32-bit range, so any number of digits is safe.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (const char c : rest) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    const auto value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace numtext
