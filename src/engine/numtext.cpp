// SPDX-License-Identifier: MIT
// Number text: writes doubles from their exact decimal expansion, rounded once, and reads text
// through a normalised ASCII copy, so that no C locale ever takes part.
#include "engine/numtext.h"

#include "engine/uConvFpGuard.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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

// The exact expansion of |x| (x finite, non-zero). A double is an odd integer times a power of
// two, 2^e: for e < 0 its expansion ends exactly at the digit of weight 10^e, so that asking
// to_chars for digits down to there (at most 767 of them) leaves nothing to rounding.
DecimalDigits ExactDigits(double x) {
    constexpr int MaxPrecision = 767;
    int binaryExponent = 0;
    const auto mantissa =
        static_cast<std::uint64_t>(std::ldexp(std::frexp(std::fabs(x), &binaryExponent), 53));
    const int lastBit = binaryExponent - 53 + std::countr_zero(mantissa);
    // The leading digit's weight, 10^e10, is within one of e2 × log10(2).
    const int leadingDecimal =
        static_cast<int>(std::floor((binaryExponent - 1) * 0.30102999566398120)) + 1;
    const int precision = lastBit >= 0 ? std::min(MaxPrecision, leadingDecimal + 1)
                                       : std::min(MaxPrecision, leadingDecimal - lastBit + 1);

    std::array<char, MaxPrecision + 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                      std::chars_format::scientific, precision);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(result.ptr - buffer.data()));
    const auto e = text.find('e');

    DecimalDigits out;
    out.Digits.reserve(e);
    out.Digits.push_back(text[0]);
    if (e > 2) {
        out.Digits.append(text.substr(2, e - 2));
    }
    const auto exponent = text.substr(e + 1 + (text[e + 1] == '+' ? 1 : 0));
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), out.Exponent);
    return out;
}

// At most 15 rounded significant digits, held in place: d1.d2d3... × 10^Exponent.
struct RoundedDigits {
    std::array<char, SignificantDigits> Buffer{};
    std::size_t Size = 0;
    int Exponent = 0;

    std::string_view Digits() const { return {Buffer.data(), Size}; }
};

// Rounds to `count` significant digits (at most 15), halves away from zero, from the exact
// digits: a digit of 5 or more at the cut means the rest is at least half a unit. `count` may be
// 0 (the value becomes 10^(Exponent + 1) or nothing) or negative (always nothing). The result
// keeps at most `count` digits, trailing zeros removed; empty digits mean the value rounded to
// zero.
RoundedDigits RoundDigits(std::string_view exact, int exponent, int count) {
    RoundedDigits out;
    out.Exponent = exponent;
    if (count < 0) {
        return out;
    }
    const auto cut = std::min(static_cast<std::size_t>(count), out.Buffer.size());
    out.Size = std::min(cut, exact.size());
    std::copy_n(exact.data(), out.Size, out.Buffer.data());
    if (cut < exact.size() && exact[cut] >= '5') {
        auto i = out.Size;
        while (i > 0 && out.Buffer[i - 1] == '9') {
            out.Buffer[--i] = '0';
        }
        if (i == 0) {
            out.Buffer[0] = '1'; // carried out of the first digit; the zeros were trailing ones
            out.Size = 1;
            ++out.Exponent;
        } else {
            ++out.Buffer[i - 1];
        }
    }
    while (out.Size > 0 && out.Buffer[out.Size - 1] == '0') {
        --out.Size;
    }
    return out;
}

// The leading 17 significant digits of |x| (x finite, non-zero), rounded once from the exact
// value. Cheap next to the exact expansion, and enough for any rounding to 15 digits or fewer
// but one: a cut that falls on a 5 followed only by zeros may be a true half or only look like
// one, and Round asks the exact expansion then.
struct LeadingDigits {
    static constexpr int Count = 17;
    std::array<char, Count> Buffer{};
    int Exponent = 0;

    explicit LeadingDigits(double x) {
        std::array<char, Count + 16> text{};
        const auto result = std::to_chars(text.data(), text.data() + text.size(), std::fabs(x),
                                          std::chars_format::scientific, Count - 1);
        // d.dddddddddddddddde±x
        Buffer[0] = text[0];
        std::copy_n(text.data() + 2, Count - 1, Buffer.data() + 1);
        const char* exponent = text.data() + Count + 2;
        const bool negative = *exponent == '-';
        std::from_chars(exponent + 1, result.ptr, Exponent);
        Exponent = negative ? -Exponent : Exponent;
    }

    std::string_view Digits() const { return {Buffer.data(), Buffer.size()}; }
};

// RoundDigits of the exact expansion of |x|, from its leading digits where they decide. When the
// leading digits carried into a new first digit (9.99...9 becoming 10), the exponent is one higher
// than the exact one; every count taken from it rounds to the same digits, one or none.
RoundedDigits Round(double x, const LeadingDigits& leading, int count) {
    const auto digits = leading.Digits();
    if (count >= 0 && count < static_cast<int>(digits.size())) {
        const auto cut = static_cast<std::size_t>(count);
        if (digits[cut] == '5' && digits.find_first_not_of('0', cut + 1) == std::string::npos) {
            const auto exact = ExactDigits(x);
            return RoundDigits(exact.Digits, exact.Exponent, count);
        }
    }
    return RoundDigits(digits, leading.Exponent, count);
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
std::string ScientificText(bool negative, const RoundedDigits& rounded, char32_t separator,
                           int exponentWidth) {
    const auto digits = rounded.Digits();
    std::string text = negative ? "-" : "";
    text.push_back(digits.front());
    if (digits.size() > 1) {
        AppendUtf8(text, separator);
        text.append(digits.substr(1));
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
    const auto rounded = Round(x, LeadingDigits(x), SignificantDigits);
    const bool negative = std::signbit(x);
    const int e = rounded.Exponent;
    if (e <= -5 || e >= SignificantDigits) {
        return ScientificText(negative, rounded, format.DecimalSeparator, exponentWidth);
    }

    std::string text;
    text.reserve(32); // a sign, 15 digits, a separator and zeros: one allocation at most
    if (negative) {
        text.push_back('-');
    }
    const auto digits = rounded.Digits();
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
        text.append(digits.substr(0, integerCount));
        AppendUtf8(text, format.DecimalSeparator);
        text.append(digits.substr(integerCount));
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

// Whether a number written as `digits` × 10^power, beyond the largest double, is that double
// rounded at its last written digit: at most half a unit of that digit above it, as the general
// text's "1,79769313486232E308" is. The digits are as written, leading zeros and all.
bool RoundsLargestDouble(std::string digits, std::int64_t power) {
    // digits × 10^power − half a unit = (10 × digits − 5) × 10^(power − 1), whose digits are
    // those of digits − 1 followed by a 5. The digits are not all zeros: the number overflowed.
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] != '0') {
            --digits[i];
            break;
        }
        digits[i] = '9';
    }
    digits.push_back('5');
    const std::string_view lower = std::string_view(digits).substr(digits.find_first_not_of('0'));
    const std::int64_t lowerLength = static_cast<std::int64_t>(lower.size()) + power - 1;

    // Compared by the count of integer digits first, then digit by digit: the largest double is
    // an integer of Exponent + 1 digits.
    static const DecimalDigits largest = ExactDigits(std::numeric_limits<double>::max());
    const std::int64_t largestLength = largest.Exponent + 1;
    if (lowerLength != largestLength) {
        return lowerLength < largestLength;
    }
    const auto size = std::max(lower.size(), largest.Digits.size());
    for (std::size_t i = 0; i < size; ++i) {
        const char a = i < lower.size() ? lower[i] : '0';
        const char b = i < largest.Digits.size() ? largest.Digits[i] : '0';
        if (a != b) {
            return a < b;
        }
    }
    return true;
}

// The public operations below without the guard of the floating-point state (ParseReal's
// multiplications round, and so may the standard library's conversions).

VOLTARIS_ENGINE_BODY std::string UnguardedFormatGeneral(double x, const NumberFormat& format) {
    if (auto text = NonFiniteText(x)) {
        return *text;
    }
    return GeneralText(x, format, 0);
}

VOLTARIS_ENGINE_BODY std::string UnguardedFormatFixed(double x, int decimals,
                                                      const NumberFormat& format) {
    if (auto text = NonFiniteText(x)) {
        return *text;
    }
    if (decimals < 1) {
        return GeneralText(x, format, 0);
    }
    decimals = std::min(decimals, MaxDecimals);

    std::string text;
    // Integer digits up to 15, a sign, a separator and the decimals: one allocation at most.
    text.reserve(24 + static_cast<std::size_t>(decimals));
    if (x == 0) {
        text.push_back('0');
        AppendUtf8(text, format.DecimalSeparator);
        text.append(static_cast<std::size_t>(decimals), '0');
        return text;
    }
    const LeadingDigits leading(x);
    if (Round(x, leading, SignificantDigits).Exponent >= SignificantDigits) {
        return GeneralText(x, format, decimals <= 4 ? decimals : 0);
    }

    // One rounding, at the 15th significant digit or at the last decimal, whichever comes first.
    const auto rounded =
        Round(x, leading, std::min(SignificantDigits, leading.Exponent + decimals + 1));
    const auto digits = rounded.Digits();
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

VOLTARIS_ENGINE_BODY std::optional<double> UnguardedParseReal(std::string_view text,
                                                              const NumberFormat& format) {
    std::string separator; // at most four bytes: never allocated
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
    // small whatever the number of digits written. The digits are `head` then `tail`.
    std::string_view head;
    std::string_view tail;
    std::int64_t scale = exponent;
    const auto firstInteger = integerDigits.find_first_not_of('0');
    if (firstInteger != std::string_view::npos) {
        head = integerDigits.substr(firstInteger);
        tail = fractionDigits;
        scale += static_cast<std::int64_t>(head.size());
    } else {
        const auto firstFraction = fractionDigits.find_first_not_of('0');
        if (firstFraction != std::string_view::npos) {
            tail = fractionDigits.substr(firstFraction);
            scale -= static_cast<std::int64_t>(firstFraction);
        }
    }
    tail = tail.substr(0, tail.find_last_not_of('0') + 1);
    if (tail.empty()) {
        head = head.substr(0, head.find_last_not_of('0') + 1);
    }
    if (head.empty() && tail.empty()) {
        return SignedZero(negative);
    }
    if (scale > 400) {
        return std::nullopt;
    }
    if (scale < -400) {
        return SignedZero(negative);
    }

    // Up to 15 digits and a power of ten that a double holds exactly: one multiplication or
    // division, which IEEE arithmetic rounds correctly, gives the same double as the general
    // reading below, much sooner.
    constexpr std::array<double, 23> PowersOfTen = {
        1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22,
    };
    const auto digitCount = static_cast<std::int64_t>(head.size() + tail.size());
    const std::int64_t power = scale - digitCount;
    if (digitCount <= SignificantDigits && power >= -22 && power <= 22) {
        std::int64_t mantissa = 0;
        for (const char c : head) {
            mantissa = mantissa * 10 + (c - '0');
        }
        for (const char c : tail) {
            mantissa = mantissa * 10 + (c - '0');
        }
        const auto m = static_cast<double>(mantissa);
        const double magnitude = power >= 0 ? m * PowersOfTen[static_cast<std::size_t>(power)]
                                            : m / PowersOfTen[static_cast<std::size_t>(-power)];
        return negative ? -magnitude : magnitude;
    }

    // "-0.<digits>e<scale>", on the stack unless the text spells very many digits.
    constexpr std::size_t Frame = 24; // "-0.", "e" and the scale
    std::array<char, 128> small{};
    std::string large;
    const auto size = head.size() + tail.size() + Frame;
    char* ascii = small.data();
    if (size > small.size()) {
        large.resize(size);
        ascii = large.data();
    }
    char* p = ascii;
    if (negative) {
        *p++ = '-';
    }
    *p++ = '0';
    *p++ = '.';
    p = std::copy(head.begin(), head.end(), p);
    p = std::copy(tail.begin(), tail.end(), p);
    *p++ = 'e';
    p = std::to_chars(p, ascii + size, scale).ptr;
    double value = 0;
    const auto [end, error] = std::from_chars(ascii, p, value);
    if (error == std::errc::result_out_of_range) {
        // Beyond the largest double fails, except the largest double itself written with fewer
        // digits (the general text of it is "1,79769313486232E308"); below half the smallest
        // subnormal is zero.
        if (scale > 0) {
            const std::int64_t power = exponent - static_cast<std::int64_t>(fractionDigits.size());
            if (RoundsLargestDouble(std::string(integerDigits) + std::string(fractionDigits),
                                    power)) {
                constexpr double Largest = std::numeric_limits<double>::max();
                return negative ? -Largest : Largest;
            }
            return std::nullopt;
        }
        return SignedZero(negative);
    }
    if (error != std::errc() || end != p) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::string FormatGeneral(double x, const NumberFormat& format) {
    const uConv::FpGuard guard;
    return UnguardedFormatGeneral(x, format);
}

std::string FormatFixed(double x, int decimals, const NumberFormat& format) {
    const uConv::FpGuard guard;
    return UnguardedFormatFixed(x, decimals, format);
}

std::string FormatInteger(std::int32_t n) {
    return std::to_string(n);
}

std::optional<double> ParseReal(std::string_view text, const NumberFormat& format) {
    const uConv::FpGuard guard;
    return UnguardedParseReal(text, format);
}

std::optional<std::string> WithoutGrouping(std::string_view text, const NumberFormat& format) {
    const auto readable = [&](std::string_view candidate) {
        return ParseReal(candidate, format).has_value();
    };
    // The grouping characters that may stand between digits; the format's own one only where it
    // is not the decimal separator, which always wins.
    std::array<std::string, 4> separators{" ", "\u00A0", "\u202F", {}};
    if (format.ThousandSeparator != format.DecimalSeparator) {
        AppendUtf8(separators[3], format.ThousandSeparator);
    }
    const auto separatorAt = [&](std::size_t pos) -> std::string_view {
        for (const std::string& separator : separators) {
            if (!separator.empty() && text.substr(pos).starts_with(separator)) {
                return separator;
            }
        }
        return {};
    };

    std::size_t pos = SkipSpaces(text, 0);
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        ++pos;
    }
    std::string ungrouped(text.substr(0, pos));
    std::string_view used; // one grouping character throughout
    std::size_t group = 0;
    bool grouped = false;
    while (pos < text.size()) {
        if (IsDigit(text[pos])) {
            ungrouped.push_back(text[pos++]);
            ++group;
            continue;
        }
        const std::string_view separator = separatorAt(pos);
        const std::size_t next = pos + separator.size();
        if (separator.empty() || group == 0 || next >= text.size() || !IsDigit(text[next])) {
            break;
        }
        // Groups of three after the first, which holds one to three digits.
        if ((grouped && (group != 3 || separator != used)) || (!grouped && group > 3)) {
            return std::nullopt;
        }
        grouped = true;
        used = separator;
        group = 0;
        pos = next;
    }
    if (!grouped) {
        return readable(text) ? std::optional<std::string>(text) : std::nullopt;
    }
    if (group != 3) {
        return std::nullopt;
    }
    ungrouped.append(text.substr(pos));
    return readable(ungrouped) ? std::optional(std::move(ungrouped)) : std::nullopt;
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
