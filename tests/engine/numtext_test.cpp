// SPDX-License-Identifier: MIT
// Tests of the number text: written texts under several decimal separators, rounding on the exact
// binary value, reading reals and integers, and the round trip of the general text.
#include "engine/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using numtext::NumberFormat;

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double Max = std::numeric_limits<double>::max();
constexpr double Denorm = std::numeric_limits<double>::denorm_min();

NumberFormat Separators(char32_t decimal, char32_t thousand) {
    NumberFormat format;
    format.DecimalSeparator = decimal;
    format.ThousandSeparator = thousand;
    return format;
}

// The tables are written with a comma; each case also runs with a point and with the Arabic
// decimal separator, so that a separator of several UTF-8 bytes is covered.
struct Variant {
    NumberFormat Format;
    std::string Separator; // as UTF-8
    std::string Other;     // a separator that this format must refuse
};

const std::vector<Variant>& Variants() {
    static const std::vector<Variant> variants = {
        {Separators(U',', U'\u202F'), ",", "."},
        {Separators(U'.', U','), ".", ","},
        {Separators(U'\u066B', U'\u066C'), "\u066B", ","},
    };
    return variants;
}

// The comma text rewritten for a variant: "," becomes its separator, "." the one it refuses.
std::string ForVariant(const std::string& text, const Variant& variant) {
    std::string out;
    for (const char c : text) {
        if (c == ',') {
            out += variant.Separator;
        } else if (c == '.') {
            out += variant.Other;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// General text

struct GeneralCase {
    double X;
    const char* Text;
};

void PrintTo(const GeneralCase& c, std::ostream* os) {
    *os << std::setprecision(17) << c.X << " -> \"" << c.Text << "\"";
}

class FormatGeneralTest : public testing::TestWithParam<GeneralCase> {};

TEST_P(FormatGeneralTest, WritesTheTextUnderEverySeparator) {
    const auto& c = GetParam();
    for (const auto& variant : Variants()) {
        EXPECT_EQ(numtext::FormatGeneral(c.X, variant.Format), ForVariant(c.Text, variant))
            << "separator " << variant.Separator;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FormatGeneralTest,
    testing::Values(GeneralCase{1, "1"}, GeneralCase{0.5, "0,5"},
                    GeneralCase{1234.5678, "1234,5678"}, GeneralCase{0.0001, "0,0001"},
                    GeneralCase{0.00001, "1E-5"}, GeneralCase{1.5e20, "1,5E20"},
                    GeneralCase{1e15, "1E15"}, GeneralCase{-2.25, "-2,25"}, GeneralCase{0.1, "0,1"},
                    GeneralCase{123456789012345, "123456789012345"},
                    GeneralCase{1234567890123456, "1,23456789012346E15"}, GeneralCase{0, "0"},
                    GeneralCase{-0.0, "0"}, GeneralCase{2.5, "2,5"}, GeneralCase{100, "100"},
                    GeneralCase{-7, "-7"}, GeneralCase{999999999999999, "999999999999999"}));

INSTANTIATE_TEST_SUITE_P(
    Rounding, FormatGeneralTest,
    testing::Values(
        // Fifteen digits, halves away from zero, carrying into a new leading digit.
        GeneralCase{1.0 / 3, "0,333333333333333"}, GeneralCase{2.0 / 3, "0,666666666666667"},
        GeneralCase{-2.0 / 3, "-0,666666666666667"}, GeneralCase{0.1 + 0.2, "0,3"},
        GeneralCase{1.0000000000000004, "1"}, GeneralCase{std::nextafter(10.0, 0.0), "10"},
        GeneralCase{999999999999999.5, "1E15"}, GeneralCase{-999999999999999.5, "-1E15"},
        GeneralCase{123456789012345.67, "123456789012346"},
        // Exact ties at the 16th digit go away from zero, never to even.
        GeneralCase{1234567890123445, "1,23456789012345E15"},
        GeneralCase{-1234567890123445, "-1,23456789012345E15"},
        GeneralCase{1234567890123455, "1,23456789012346E15"},
        GeneralCase{9.99999999999999e-5, "9,99999999999999E-5"},
        GeneralCase{0.000099999999999999995, "0,0001"},
        // 0.1234567890123455 is stored just below the half of its 15th digit.
        GeneralCase{0.1234567890123455, "0,123456789012345"},
        GeneralCase{0.1234567890123456, "0,123456789012346"}));

INSTANTIATE_TEST_SUITE_P(
    Extremes, FormatGeneralTest,
    testing::Values(GeneralCase{Max, "1,79769313486232E308"},
                    GeneralCase{-Max, "-1,79769313486232E308"},
                    GeneralCase{Denorm, "4,94065645841247E-324"},
                    GeneralCase{std::numeric_limits<double>::min(), "2,2250738585072E-308"},
                    GeneralCase{1e100, "1E100"}, GeneralCase{-1.25e-100, "-1,25E-100"},
                    GeneralCase{1e22, "1E22"}, GeneralCase{Inf, "INF"}, GeneralCase{-Inf, "-INF"},
                    GeneralCase{std::numeric_limits<double>::quiet_NaN(), "NAN"}));

// ---------------------------------------------------------------------------------------------
// Fixed text

struct FixedCase {
    double X;
    int Decimals;
    const char* Text;
};

void PrintTo(const FixedCase& c, std::ostream* os) {
    *os << std::setprecision(17) << c.X << " at " << c.Decimals << " -> \"" << c.Text << "\"";
}

class FormatFixedTest : public testing::TestWithParam<FixedCase> {};

TEST_P(FormatFixedTest, WritesTheTextUnderEverySeparator) {
    const auto& c = GetParam();
    for (const auto& variant : Variants()) {
        EXPECT_EQ(numtext::FormatFixed(c.X, c.Decimals, variant.Format),
                  ForVariant(c.Text, variant))
            << "separator " << variant.Separator;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Examples, FormatFixedTest,
    testing::Values(FixedCase{2.8284271, 4, "2,8284"}, FixedCase{0, 4, "0,0000"},
                    FixedCase{-0.5, 1, "-0,5"}, FixedCase{0.00005, 4, "0,0001"},
                    FixedCase{1.0 / 3, 18, "0,333333333333333000"}, FixedCase{1, 2, "1,00"},
                    FixedCase{1, 18, "1,000000000000000000"},
                    FixedCase{1, 25, "1,000000000000000000"}, FixedCase{1e15, 4, "1E0015"},
                    FixedCase{1e15, 6, "1E15"}, FixedCase{1e15, 1, "1E15"},
                    FixedCase{1e15, 3, "1E015"}, FixedCase{-1.5e20, 4, "-1,5E0020"},
                    FixedCase{Max, 4, "1,79769313486232E0308"},
                    FixedCase{1234567890123456, 2, "1,23456789012346E15"}));

INSTANTIATE_TEST_SUITE_P(
    // Halves away from zero on the exact binary value: a decimal written with a final 5 is a
    // tie only when the double holds it exactly.
    NearTies, FormatFixedTest,
    testing::Values(FixedCase{0.125, 2, "0,13"}, FixedCase{-0.125, 2, "-0,13"},
                    FixedCase{0.375, 2, "0,38"}, FixedCase{2.5, 0 + 1, "2,5"},
                    FixedCase{100.5, 1, "100,5"}, FixedCase{0.25, 1, "0,3"},
                    FixedCase{-0.25, 1, "-0,3"},
                    FixedCase{1.005, 2, "1,00"},     // 1.00499999999999989...
                    FixedCase{0.15, 1, "0,1"},       // 0.14999999999999999...
                    FixedCase{0.35, 1, "0,3"},       // 0.34999999999999997...
                    FixedCase{0.45, 1, "0,5"},       // 0.45000000000000001...
                    FixedCase{2.675, 2, "2,67"},     // 2.67499999999999982...
                    FixedCase{8.345, 2, "8,35"},     // 8.34500000000000063...
                    FixedCase{10.05, 1, "10,1"},     // 10.0500000000000007...
                    FixedCase{0.00015, 4, "0,0001"}, // 0.000149999999999999986...
                    FixedCase{1.45, 1, "1,4"}));     // 1.44999999999999995...

INSTANTIATE_TEST_SUITE_P(
    Carries, FormatFixedTest,
    testing::Values(FixedCase{9.995, 2, "9,99"}, // 9.99499999999999957...
                    FixedCase{9.9996, 3, "10,000"}, FixedCase{-9.9996, 3, "-10,000"},
                    FixedCase{0.96, 1, "1,0"},
                    FixedCase{std::nextafter(10.0, 0.0), 18, "10,000000000000000000"},
                    FixedCase{999999999999999.5, 4, "1E0015"},
                    FixedCase{999999999999999.4, 2, "999999999999999,00"},
                    FixedCase{99999999999999.94, 1, "99999999999999,9"},  // ...9.9375
                    FixedCase{99999999999999.95, 1, "100000000000000,0"}, // ...9.953125
                    FixedCase{99999999999999.99, 1, "100000000000000,0"}));

INSTANTIATE_TEST_SUITE_P(SignificantDigits, FormatFixedTest,
                         testing::Values(
                             // Rounded at the 15th significant digit when it comes before the last
                             // decimal; the places after it are written as zeros.
                             FixedCase{123456789012345.67, 2, "123456789012346,00"},
                             FixedCase{1234.56789012345678, 14, "1234,56789012346000"},
                             FixedCase{0.1, 18, "0,100000000000000000"},
                             FixedCase{0.1 + 0.2, 17, "0,30000000000000000"},
                             FixedCase{2.0 / 3, 16, "0,6666666666666670"},
                             FixedCase{1.23456789012345e-3, 18, "0,001234567890123450"}));

INSTANTIATE_TEST_SUITE_P(
    Zeros, FormatFixedTest,
    testing::Values(
        // A value that rounds to zero is written without its sign.
        FixedCase{-0.0, 4, "0,0000"}, FixedCase{-0.00004, 4, "0,0000"},
        FixedCase{0.00004, 4, "0,0000"}, FixedCase{-0.00005, 4, "-0,0001"},
        FixedCase{1e-300, 18, "0,000000000000000000"}, FixedCase{Denorm, 1, "0,0"},
        FixedCase{0.5e-18, 18, "0,000000000000000001"}, // 5.0000000000000000391e-19
        FixedCase{0.49e-18, 18, "0,000000000000000000"}));

INSTANTIATE_TEST_SUITE_P(GeneralBelowOneDecimal, FormatFixedTest,
                         testing::Values(FixedCase{2.8284271, 0, "2,8284271"},
                                         FixedCase{0.5, -3, "0,5"}, FixedCase{1e15, 0, "1E15"},
                                         FixedCase{-0.0, 0, "0"}));

INSTANTIATE_TEST_SUITE_P(NonFinite, FormatFixedTest,
                         testing::Values(FixedCase{Inf, 4, "INF"}, FixedCase{-Inf, 2, "-INF"},
                                         FixedCase{std::numeric_limits<double>::quiet_NaN(), 4,
                                                   "NAN"},
                                         FixedCase{-Inf, 0, "-INF"}));

// ---------------------------------------------------------------------------------------------
// Integer text

TEST(FormatIntegerTest, WritesPlainDecimalDigits) {
    EXPECT_EQ(numtext::FormatInteger(0), "0");
    EXPECT_EQ(numtext::FormatInteger(7), "7");
    EXPECT_EQ(numtext::FormatInteger(-42), "-42");
    EXPECT_EQ(numtext::FormatInteger(1234567), "1234567");
    EXPECT_EQ(numtext::FormatInteger(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(numtext::FormatInteger(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

// ---------------------------------------------------------------------------------------------
// Reading a real

struct RealCase {
    const char* Text;
    double Value;
};

void PrintTo(const RealCase& c, std::ostream* os) {
    *os << "\"" << c.Text << "\" -> " << std::setprecision(17) << c.Value;
}

class ParseRealAcceptsTest : public testing::TestWithParam<RealCase> {};

TEST_P(ParseRealAcceptsTest, ReadsTheValueUnderEverySeparator) {
    const auto& c = GetParam();
    for (const auto& variant : Variants()) {
        const auto text = ForVariant(c.Text, variant);
        const auto value = numtext::ParseReal(text, variant.Format);
        ASSERT_TRUE(value.has_value()) << "\"" << text << "\"";
        EXPECT_EQ(*value, c.Value) << "\"" << text << "\"";
        EXPECT_EQ(std::signbit(*value), std::signbit(c.Value)) << "\"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ParseRealAcceptsTest,
    testing::Values(RealCase{"5", 5}, RealCase{"5,", 5}, RealCase{",5", 0.5}, RealCase{",", 0},
                    RealCase{"-,", -0.0}, RealCase{"+1,25", 1.25}, RealCase{"-0", -0.0},
                    RealCase{"  -1,5E3  ", -1500}, RealCase{"1E", 1}, RealCase{"1e+", 1},
                    RealCase{"1E-", 1}, RealCase{",E1", 0}, RealCase{"2e-3", 0.002},
                    RealCase{"2E+03", 2000}, RealCase{",5e1", 5}, RealCase{"0012,50", 12.5},
                    RealCase{"   7", 7}, RealCase{"7   ", 7}, RealCase{"0,1", 0.1},
                    RealCase{"1234,5678", 1234.5678}, RealCase{"0E999999999999999999999", 0}));

INSTANTIATE_TEST_SUITE_P(
    CorrectRounding, ParseRealAcceptsTest,
    testing::Values(
        RealCase{"1,7976931348623157E308", Max},
        RealCase{"1,7976931348623158E308", Max}, // still rounds down to the largest double
        RealCase{"4,9406564584124654E-324", Denorm},
        RealCase{"2,4703282292062328E-324", Denorm}, // just above half the smallest subnormal
        RealCase{"2,4703282292062327E-324", 0},      // underflows to zero: not a failure
        RealCase{"-1E-400", -0.0}, RealCase{"1E-99999999999999999999", 0},
        RealCase{"9007199254740993", 9007199254740992.0}, // a tie, to even
        RealCase{"9007199254740993,0000000000000000000001", 9007199254740994.0},
        RealCase{"0,30000000000000004", 0.30000000000000004},
        RealCase{"0,000000000000000000000000000000000000000001E42", 1},
        RealCase{"100000000000000000000000000000000000000000E-40", 10},
        RealCase{
            "1,79769313486231570814527423731704356798070567525844996598917476803157260780028538"
            "760589558632766878171540458953514382464234321326889464182768467546703537516986049"
            "910576551282076245490090389328944075868508455133942304583236903222948165808559332"
            "123348274797826204144723168738177180919299881250404026184124858368E308",
            Max}));

class ParseRealRejectsTest : public testing::TestWithParam<const char*> {};

TEST_P(ParseRealRejectsTest, FailsUnderEverySeparator) {
    for (const auto& variant : Variants()) {
        const auto text = ForVariant(GetParam(), variant);
        EXPECT_FALSE(numtext::ParseReal(text, variant.Format).has_value()) << "\"" << text << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Malformed, ParseRealRejectsTest,
                         testing::Values("", " ", "   ", "-", "+", "- 1", "1 000", "1,5,", "1,,5",
                                         ",,", "1.5", "1,5.", "abc", "1a", "E5", "e", "1E5,5",
                                         "1E5E", "1\t", "\t1", "1,5x", "--1", "+-1", "1E--5",
                                         "0x10", "$10", "INF", "NAN", "١", "1\u00A0", "\u00A01"));

// Beyond the largest double by more than half a unit of the last digit written (a written zero
// counts as a digit).
INSTANTIATE_TEST_SUITE_P(BeyondRange, ParseRealRejectsTest,
                         testing::Values("1,85E308", "-1,85E308", "1,7976931348623159E308", "1E400",
                                         "1E99999999999999999999", "0,01E311",
                                         "1,79769313486233E308", "1,797693134862320E308", "2,0E308",
                                         "1E309",
                                         "179769313486232000000000000000000000000000000000000000000"
                                         "000000000000000000000000000000000000000000000000000000000"
                                         "000000000000000000000000000000000000000000000000000000000"
                                         "000000000000000000000000000000000000000000000000000000000"
                                         "000000000000000000000000000000000000000000000000000000000"
                                         "00000000000000000000000000000000000"));

// The largest double rounded at its last written digit reads as that double: its own general
// text, which the window stores and the tool prints, comes back as it was.
INSTANTIATE_TEST_SUITE_P(
    RoundsTheLargestDouble, ParseRealAcceptsTest,
    testing::Values(RealCase{"1,79769313486232E308", Max}, RealCase{"-1,79769313486232E308", -Max},
                    RealCase{"  1,79769313486232e+308 ", Max}, RealCase{"1,8E308", Max},
                    RealCase{"-1,8E308", -Max}, RealCase{"2E308", Max},
                    RealCase{"1,797693134862316E308", Max}, RealCase{"17,9769313486232E307", Max},
                    RealCase{"0,0179769313486232E310", Max}));

TEST(ParseRealTest, GeneralTextOfTheLargestDoubleReadsBack) {
    for (const auto& variant : Variants()) {
        for (const double x : {Max, -Max, std::nextafter(Max, 0.0)}) {
            const auto text = numtext::FormatGeneral(x, variant.Format);
            const auto value = numtext::ParseReal(text, variant.Format);
            ASSERT_TRUE(value.has_value()) << text;
            // The second largest double's text rounds to the same 15 digits.
            EXPECT_EQ(*value, x < 0 ? -Max : Max) << text;
        }
    }
}

// A pasted number in the regional format with its digits grouped is the number without them;
// anything that is no number, grouped or not, is nothing.
struct GroupingCase {
    const char* Text;
    char32_t Decimal;
    char32_t Thousand;
    const char* Expected; // nullptr: nothing
};

void PrintTo(const GroupingCase& c, std::ostream* os) {
    *os << "\"" << c.Text << "\"";
}

class WithoutGroupingTest : public testing::TestWithParam<GroupingCase> {};

TEST_P(WithoutGroupingTest, TakesTheNumberWithoutItsGrouping) {
    const auto& c = GetParam();
    const auto text = numtext::WithoutGrouping(c.Text, Separators(c.Decimal, c.Thousand));
    if (c.Expected == nullptr) {
        EXPECT_FALSE(text.has_value()) << *text;
    } else {
        ASSERT_TRUE(text.has_value());
        EXPECT_EQ(*text, c.Expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pastes, WithoutGroupingTest,
    testing::Values(
        // French: a no-break or a narrow no-break space, or a plain one.
        GroupingCase{"1\u00A0234,5", U',', U'\u202F', "1234,5"},
        GroupingCase{"1\u202F234\u202F567,25", U',', U'\u202F', "1234567,25"},
        GroupingCase{"-12 345,5", U',', U'\u202F', "-12345,5"},
        GroupingCase{"  +1 234E3 ", U',', U'\u202F', "  +1234E3 "},
        // English and German: the format's own grouping character.
        GroupingCase{"1,234.5", U'.', U',', "1234.5"},
        GroupingCase{"1,234,567", U'.', U',', "1234567"},
        GroupingCase{"1.234,5", U',', U'.', "1234,5"},
        GroupingCase{"1\u066C234\u066B5", U'\u066B', U'\u066C', "1234\u066B5"},
        // Numbers without grouping come as they are.
        GroupingCase{"1234,5", U',', U'\u202F', "1234,5"},
        GroupingCase{"-0,5", U',', U'\u202F', "-0,5"},
        GroupingCase{"1,79769313486232E308", U',', U'\u202F', "1,79769313486232E308"},
        // Not the regional format, or no number at all.
        GroupingCase{"1,234.5", U',', U'\u202F', nullptr},
        GroupingCase{"1 234.5", U',', U'\u202F', nullptr},
        GroupingCase{"1.234,5", U'.', U',', nullptr}, GroupingCase{"0x10", U'.', U',', nullptr},
        GroupingCase{"\u0661\u0662\u0663", U'.', U',', nullptr},
        GroupingCase{"abc", U'.', U',', nullptr}, GroupingCase{"", U'.', U',', nullptr},
        GroupingCase{"1E400", U'.', U',', nullptr},
        // Groups that are no grouping: the wrong sizes, two characters, a separator at an end.
        GroupingCase{"1,2", U'.', U',', nullptr}, GroupingCase{"1234,567", U'.', U',', nullptr},
        GroupingCase{"1,2345", U'.', U',', nullptr},
        GroupingCase{"1 234\u00A0567", U',', U'\u202F', nullptr},
        GroupingCase{"1  234", U',', U'\u202F', nullptr},
        GroupingCase{"1 234,567 8", U',', U'\u202F', nullptr},
        GroupingCase{"1,", U'.', U',', nullptr}, GroupingCase{",234", U'.', U',', nullptr},
        // A grouping character that is also the decimal separator is the decimal separator.
        GroupingCase{"1,234", U',', U',', "1,234"}));

TEST(ParseRealTest, RefusesTheGroupingCharacterOfTheFormat) {
    EXPECT_FALSE(numtext::ParseReal("1\u066C000", Separators(U'\u066B', U'\u066C')).has_value());
    EXPECT_FALSE(numtext::ParseReal("1\u202F000", Separators(U',', U'\u202F')).has_value());
    EXPECT_FALSE(numtext::ParseReal("1,000", Separators(U'.', U',')).has_value());
}

TEST(ParseRealTest, RefusesPartOfAMultibyteSeparator) {
    const auto format = Separators(U'\u066B', U'\u066C');
    EXPECT_FALSE(numtext::ParseReal("1\xD9", format).has_value());
    EXPECT_FALSE(numtext::ParseReal("1\xD9"
                                    "5",
                                    format)
                     .has_value());
    EXPECT_FALSE(numtext::ParseReal("1\xAB"
                                    "5",
                                    format)
                     .has_value());
    EXPECT_EQ(numtext::ParseReal("1\xD9\xAB"
                                 "5",
                                 format),
              1.5);
}

// ---------------------------------------------------------------------------------------------
// Reading an integer

struct IntegerCase {
    const char* Text;
    std::int32_t Value;
};

void PrintTo(const IntegerCase& c, std::ostream* os) {
    *os << "\"" << c.Text << "\" -> " << c.Value;
}

class ParseIntegerAcceptsTest : public testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerAcceptsTest, ReadsTheValue) {
    EXPECT_EQ(numtext::ParseInteger(GetParam().Text), GetParam().Value) << GetParam().Text;
}

INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseIntegerAcceptsTest,
    testing::Values(IntegerCase{"0", 0}, IntegerCase{"42", 42}, IntegerCase{"-42", -42},
                    IntegerCase{"+42", 42}, IntegerCase{"   7", 7}, IntegerCase{"007", 7},
                    IntegerCase{"2147483647", 2147483647},
                    IntegerCase{"-2147483648", std::numeric_limits<std::int32_t>::min()},
                    IntegerCase{"000000000000000000002147483647", 2147483647}));

INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ParseIntegerAcceptsTest,
    testing::Values(IntegerCase{"0x0A", 10}, IntegerCase{"$a", 10}, IntegerCase{"xFF", 255},
                    IntegerCase{"XfF", 255}, IntegerCase{"0Xff", 255}, IntegerCase{"$FFFFFFFF", -1},
                    IntegerCase{"$7FFFFFFF", 2147483647},
                    IntegerCase{"$80000000", std::numeric_limits<std::int32_t>::min()},
                    IntegerCase{"$00000000FFFFFFFF", -1}, // leading zeros do not count
                    IntegerCase{"-$1", -1}, IntegerCase{"-$FFFFFFFF", 1}, IntegerCase{"+0x10", 16},
                    IntegerCase{"  $10", 16}, IntegerCase{"$0", 0}));

class ParseIntegerRejectsTest : public testing::TestWithParam<const char*> {};

TEST_P(ParseIntegerRejectsTest, Fails) {
    EXPECT_FALSE(numtext::ParseInteger(GetParam()).has_value()) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Malformed, ParseIntegerRejectsTest,
                         testing::Values("", " ", "-", "+", "10abc", "2147483648", "-2147483649",
                                         "99999999999999999999999", "1 ", "1.0", "1,0", "1E3", "$",
                                         "0x", "x", "$G", "$100000000", "0x1FFFFFFFF", "$-1", "- 1",
                                         "--1", "0x 1", "\t1", "١", "$FFFFFFFF ", "0b101", "$$1",
                                         "0$1"));

// ---------------------------------------------------------------------------------------------
// The default format, which the tool uses and the window starts from when the user's settings
// give no separator

TEST(DefaultFormatTest, WritesAndReadsAPoint) {
    const NumberFormat format;
    EXPECT_EQ(format.DecimalSeparator, U'.');
    EXPECT_EQ(numtext::FormatGeneral(0.1, format), "0.1");
    EXPECT_EQ(numtext::ParseReal("0.1", format), 0.1);
    EXPECT_FALSE(numtext::ParseReal("0,1", format).has_value());
}

// ---------------------------------------------------------------------------------------------
// Round trip: the general text reads back as the double nearest to x at 15 significant digits

// x rounded to 15 significant digits, halves away from zero, by way of the C library: "%.14e"
// rounds exact ties to even, so those are moved away from zero from the library's exact digits.
double RoundedTo15(double x) {
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", x);
    const double nearest = std::strtod(text, nullptr);
    char exact[820];
    std::snprintf(exact, sizeof exact, "%.780e", std::fabs(x));
    const std::string_view expansion(exact);
    // "d.dddd...e-XX": the 16th significant digit stands at index 16.
    const auto rest = expansion.substr(16, expansion.find('e') - 16);
    if (rest.front() != '5' || rest.find_first_not_of('0', 1) != std::string_view::npos) {
        return nearest;
    }
    // An exact tie: the other neighbour lies as far beyond x as the even one lies before it.
    char other[32];
    std::snprintf(other, sizeof other, "%.14e", x + (x - nearest));
    const double second = std::strtod(other, nullptr);
    return std::fabs(second) > std::fabs(nearest) ? second : nearest;
}

class RoundTripTest : public testing::TestWithParam<NumberFormat> {};

TEST_P(RoundTripTest, GeneralTextReadsBackAtFifteenDigits) {
    const auto& format = GetParam();
    std::mt19937_64 random(20260101);
    std::uniform_real_distribution<double> logMagnitude(-30, 30);
    for (int i = 0; i < 100000; ++i) {
        double x = 0;
        if (i % 3 == 2) {
            // A sixteen-digit integer ending in 5: an exact tie at the 15th digit.
            x = static_cast<double>((random() % 900'000'000'000'000 + 100'000'000'000'000) * 10 +
                                    5);
        } else if (i % 3 == 0) {
            // Any finite double, from its bits.
            const auto bits = random();
            std::memcpy(&x, &bits, sizeof x);
            if (!std::isfinite(x)) {
                continue;
            }
        } else {
            x = std::pow(10.0, logMagnitude(random)) * ((random() & 1) ? -1 : 1);
        }
        const auto text = numtext::FormatGeneral(x, format);
        const auto back = numtext::ParseReal(text, format);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, RoundedTo15(x)) << text << " from " << x;
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, RoundTripTest,
                         testing::Values(Separators(U'.', U','), Separators(U',', U'\u202F'),
                                         Separators(U'\u066B', U'\u066C')));

} // namespace
