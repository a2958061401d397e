// SPDX-License-Identifier: MIT
// The number text against references that are plainly exact: writing against the full decimal
// expansion of each double rounded once, reading against the standard library's from_chars.
#include "engine/numtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The reference writes from all the digits of the double (up to 767 of them) and rounds them once,
// halves away from zero: slow, and plainly right.
struct Digits {
    // Significant digits without point or sign. After Round it has no trailing zeros, and it is
    // empty when the value rounds to zero.
    std::string Text;
    // Power of ten of the first digit: 1500 rounded is "15" with exponent 3.
    int Exponent = 0;
};

// Takes a finite value, since the parsing relies on the 'e' of the scientific form. The sign is
// dropped, so callers take it from the double itself.
Digits Exact(double x) {
    // Room for 768 digits, the point and an exponent such as e-324, 774 characters in total.
    std::array<char, 800> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(x),
                                      std::chars_format::scientific, 767);
    const std::string text(buffer.data(), result.ptr);
    const auto e = text.find('e');
    Digits out;
    for (const char c : text.substr(0, e)) {
        if (c != '.') {
            out.Text.push_back(c);
        }
    }
    out.Exponent = std::stoi(text.substr(e + 1));
    return out;
}

// Keeps count significant digits. With a negative count the value is below a tenth of the last
// place wanted, so it rounds to zero.
Digits Round(const Digits& exact, int count) {
    Digits out{{}, exact.Exponent};
    if (count < 0) {
        return out;
    }
    out.Text = exact.Text.substr(0, static_cast<std::size_t>(count));
    // The next digit alone decides, because the digits are exact and halves go up. With count 0
    // this can still yield a digit: 0.006 at two decimals becomes "1" with exponent -2.
    if (static_cast<std::size_t>(count) < exact.Text.size() &&
        exact.Text[static_cast<std::size_t>(count)] >= '5') {
        auto i = out.Text.size();
        while (i > 0 && out.Text[i - 1] == '9') {
            out.Text[--i] = '0';
        }
        // The carry ran through every kept digit: 9996 at three digits turns "999" into "000",
        // then into "1" with the exponent raised from 3 to 4.
        if (i == 0) {
            out.Text = "1";
            ++out.Exponent;
        } else {
            ++out.Text[i - 1];
        }
    }
    while (!out.Text.empty() && out.Text.back() == '0') {
        out.Text.pop_back();
    }
    return out;
}

// The digits come from exact and the sign from x, so one expansion serves both x and -x. The
// exponent is padded with zeros to exponentWidth.
std::string General(double x, const Digits& exact, int exponentWidth) {
    // Also catches -0.0, which is written without a sign.
    if (x == 0) {
        return "0";
    }
    const auto r = Round(exact, 15);
    std::string text = std::signbit(x) ? "-" : "";
    // Tested after rounding, so a carry can change the form. 0.0001 stays "0,0001", while 0.00001
    // becomes "1E-5".
    if (r.Exponent <= -5 || r.Exponent >= 15) {
        text += r.Text.substr(0, 1);
        if (r.Text.size() > 1) {
            text += ',' + r.Text.substr(1);
        }
        text += 'E';
        text += r.Exponent < 0 ? "-" : "";
        auto e = std::to_string(std::abs(r.Exponent));
        if (static_cast<int>(e.size()) < exponentWidth) {
            e.insert(0, static_cast<std::size_t>(exponentWidth) - e.size(), '0');
        }
        return text + e;
    }
    if (r.Exponent < 0) {
        return text + "0," + std::string(static_cast<std::size_t>(-r.Exponent - 1), '0') + r.Text;
    }
    const auto whole = static_cast<std::size_t>(r.Exponent + 1);
    // Trailing zeros were stripped, so whole numbers get them back: 1200 is "12" with four whole
    // places.
    if (r.Text.size() <= whole) {
        return text + r.Text + std::string(whole - r.Text.size(), '0');
    }
    return text + r.Text.substr(0, whole) + ',' + r.Text.substr(whole);
}

std::string Fixed(double x, const Digits& exact, int decimals) {
    if (decimals < 1) {
        return General(x, exact, 0);
    }
    // Requests above 18 decimals give the text for 18.
    decimals = std::min(decimals, 18);
    if (x == 0) {
        return "0," + std::string(static_cast<std::size_t>(decimals), '0');
    }
    // Decided on the value at 15 digits: 999999999999999.9 has exponent 14 but rounds to 10^15, so
    // it takes the general form.
    if (Round(exact, 15).Exponent >= 15) {
        return General(x, exact, decimals <= 4 ? decimals : 0);
    }
    // Digits up to the last decimal, at most 15: 1.5 at two decimals asks for 0 + 2 + 1 = 3.
    // Places beyond them are filled with zeros by digit.
    const auto r = Round(exact, std::min(15, exact.Exponent + decimals + 1));
    const auto digit = [&](int power) {
        const int i = r.Exponent - power;
        return i >= 0 && i < static_cast<int>(r.Text.size()) ? r.Text[static_cast<std::size_t>(i)]
                                                             : '0';
    };
    // A negative value that rounds to zero loses its sign: -0.001 at two decimals is "0,00".
    std::string text = !r.Text.empty() && std::signbit(x) ? "-" : "";
    // Starting at power 0 or above guarantees a digit before the comma.
    for (int power = std::max(0, r.Exponent); power >= 0; --power) {
        text += digit(power);
    }
    text += ',';
    for (int power = -1; power >= -decimals; --power) {
        text += digit(power);
    }
    return text;
}

// Values where a fast writer could go wrong: exact halves at every cut, neighbours of powers of
// ten and of halves, runs of nines, integers around 10^15, subnormals, and random bit patterns
// and decimal-looking numbers.
double Read(const std::string& text) {
    // Stays zero when from_chars reports a number out of range, as for 1e-330 or
    // 9.99999999999999e308, so no infinity gets into the list.
    double x = 0;
    std::from_chars(text.data(), text.data() + text.size(), x);
    return x;
}

std::vector<double> Values() {
    std::vector<double> values;
    const auto withNeighbours = [&](double x) {
        values.push_back(x);
        values.push_back(std::nextafter(x, 0.0));
        values.push_back(std::nextafter(x, std::numeric_limits<double>::infinity()));
    };
    for (int e = -330; e <= 308; ++e) {
        withNeighbours(Read("1e" + std::to_string(e)));
        withNeighbours(Read("9.99999999999999e" + std::to_string(e)));
        // Sixteen digits ending in 5 sit at the cut after fifteen, so the nearest double and its
        // neighbours fall on different sides of the half.
        withNeighbours(Read("9.999999999999995e" + std::to_string(e)));
        withNeighbours(Read("1.000000000000005e" + std::to_string(e)));
    }
    for (int k = 0; k < 1500; ++k) {
        // k + 1/2, k/4, k/8 scaled by powers of two: binary fractions, whose expansion ends in a 5.
        for (int shift = 0; shift <= 60; shift += 5) {
            // ldexp is exact here, so ties are real: 1/32 is 0.03125, which gives 0,0313 at four
            // decimals.
            withNeighbours(std::ldexp(2.0 * k + 1, -shift));
        }
    }
    for (std::int64_t n = 999'999'999'999'990; n <= 1'000'000'000'000'010; ++n) {
        withNeighbours(static_cast<double>(n));
        withNeighbours(static_cast<double>(n) / 2);
    }
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 25'000; ++i) {
        const double x = std::bit_cast<double>(random());
        // Random bits can form an infinity or a NaN, which Exact cannot parse.
        if (std::isfinite(x)) {
            values.push_back(x);
        }
        std::uniform_int_distribution<std::int64_t> mantissa(-9'999'999, 9'999'999);
        std::uniform_int_distribution<int> exponent(-12, 12);
        values.push_back(static_cast<double>(mantissa(random)) * std::pow(10.0, exponent(random)));
        std::uniform_real_distribution<double> level(-130, 60);
        values.push_back(level(random));
    }
    values.push_back(std::numeric_limits<double>::denorm_min());
    // Added without neighbours, because the next double up is infinity.
    values.push_back(std::numeric_limits<double>::max());
    values.push_back(-0.0);
    return values;
}

TEST(NumberWriting, SameBytesAsTheFullExpansionRoundedOnce) {
    numtext::NumberFormat comma;
    comma.DecimalSeparator = U',';
    int mismatches = 0;
    for (const double x : Values()) {
        const auto exact = Exact(x);
        for (const double v : {x, -x}) {
            std::string expected = General(v, exact, 0);
            std::string got = numtext::FormatGeneral(v, comma);
            EXPECT_EQ(got, expected) << std::hexfloat << v;
            mismatches += got != expected;
            // Goes to 19 to cover the cap at 18, and ends early once 20 differences have been
            // counted.
            for (int decimals = 1; decimals <= 19 && mismatches < 20; ++decimals) {
                expected = Fixed(v, exact, decimals);
                got = numtext::FormatFixed(v, decimals, comma);
                EXPECT_EQ(got, expected) << std::hexfloat << v << " with " << decimals;
                mismatches += got != expected;
            }
            if (mismatches >= 20) {
                FAIL() << "stopped after 20 differences";
            }
        }
    }
}

// Every text that ParseReal reads gives the double that from_chars gives for it: short numbers
// that a quick path reads, long ones, halfway cases, and the edges of the double range.
TEST(NumberReading, SameDoubleAsTheStandardLibrary) {
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, so it must go to the even one.
    // The list also has the smallest normal, the smallest subnormal and the largest double.
    std::vector<std::string> texts = {"0.1",
                                      "0.3",
                                      "1e22",
                                      "1e23",
                                      "9007199254740993",
                                      "999999999999999",
                                      "1e-22",
                                      "123e-24",
                                      "2.2250738585072014e-308",
                                      "4.9e-324",
                                      "1.7976931348623157e308",
                                      "0.000001",
                                      "8.5",
                                      "9007199254740992.5",
                                      "0.1000000000000000055511151231257827021181583404541015625"};
    std::mt19937_64 random(33);
    std::uniform_int_distribution<int> length(1, 20);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> exponent(-40, 40);
    for (int i = 0; i < 200'000; ++i) {
        std::string digits;
        const int count = length(random);
        for (int d = 0; d < count; ++d) {
            digits += static_cast<char>('0' + digit(random));
        }
        // The point may come before the first digit or after the last, giving forms such as ".5"
        // and "5.".
        const auto point = static_cast<std::size_t>(random() % (digits.size() + 1));
        std::string text =
            (random() % 2 != 0 ? "-" : "") + digits.substr(0, point) + "." + digits.substr(point);
        if (random() % 2 != 0) {
            text += "e" + std::to_string(exponent(random));
        }
        texts.push_back(text);
    }
    const numtext::NumberFormat point;
    for (const auto& text : texts) {
        double expected = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), expected);
        // Holds for the generated texts because 20 digits with exponents within ±40 stay far
        // inside the double range.
        ASSERT_EQ(error, std::errc()) << text;
        const auto read = numtext::ParseReal(text, point);
        ASSERT_TRUE(read.has_value()) << text;
        // Comparing bits tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*read), std::bit_cast<std::uint64_t>(expected))
            << text;
    }
}

} // namespace
