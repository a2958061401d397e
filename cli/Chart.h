// SPDX-License-Identifier: MIT
// Printable charts: one unit's values from a start to a stop by a step, computed in decimal from
// the typed texts, and their conversions into other units, as aligned columns or CSV.
#pragma once

#include "Calculator.h"
#include "CliText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// A whole number of any size, for decimal arithmetic without rounding.
class BigInteger {
public:
    BigInteger() = default;
    // The integer whose decimal digits are `digits` followed by `zeros` zeros.
    BigInteger(bool negative, std::string_view digits, std::size_t zeros);

    BigInteger& operator+=(const BigInteger& other);
    int Sign() const;
    friend int Compare(const BigInteger& a, const BigInteger& b);
    // The number divided by 10^scale, with a point: "-12.5", "0.001", "7".
    std::string Text(std::size_t scale) const;

private:
    bool negative_ = false;
    std::vector<std::uint32_t> limbs_; // base 10^9, lowest first, no high zero limb; zero: empty
};

// A number exactly as typed: ±Digits × 10^Exponent, Digits without leading or trailing zeros
// (empty for zero).
struct TypedDecimal {
    bool Negative = false;
    std::string Digits;
    std::int64_t Exponent = 0;
};

// The typed text as a decimal, or nothing when numtext::ParseReal would not read it. A text that
// reads as zero (below about 1E-400) is zero.
std::optional<TypedDecimal> ReadDecimal(std::string_view text, const numtext::NumberFormat& format);

struct ChartOptions {
    std::string Start;
    std::string Stop;
    std::string Step;
    uConv::UnitIndex From = 0;
    std::vector<uConv::UnitIndex> To; // every unit when empty
    // The columns as the command line reads them, each decided on its own, and the heading of the
    // first; To and the window's captions without them.
    std::vector<PairConverter> Columns;
    std::string FromHeading;
    NumberStyle Style;
    bool Csv = false;
};

inline constexpr std::size_t MaxChartRows = 1'000'000;

// A chart that cannot be written: the message of a bad command line.
struct ChartRefused {
    std::string Message;
};

// The values of the first column: START + i × STEP up to STOP (included when reached exactly),
// each the double that its exact decimal text reads as. Throws ChartRefused for a bad number, a
// zero step, a step away from STOP or more than MaxChartRows rows.
std::vector<double> ChartValues(const ChartOptions& options);

// Writes the chart; throws ChartRefused before any row. False when the output could not be written.
bool WriteChart(const ChartOptions& options, std::ostream& out);

} // namespace cli
