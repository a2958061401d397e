// SPDX-License-Identifier: MIT
// The level calculator against its formulas written out again in 113-bit __float128: every pair of
// a spread of units, with and without a gain and a crest factor, over landmark and random values,
// and sums. A result must fail where the formula has no value, and come within one unit in the
// last place of the exact value, or within 2^-56 dB of a level below 1 dB in magnitude.
#include "engine/uLevelCalc.h"

#include <gtest/gtest.h>

#include <quadmath.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Quad = __float128;
using uLevelCalc::Key;

// 0 dBu is the square root of 0.6 V, about 0.7746 V. The 0.6 is parsed from text because a double
// literal would bring its own rounding error, near 1e-17, into the 113-bit reference.
const Quad Sqrt06 = sqrtq(strtoflt128("0.6", nullptr));

// Raises ten to x as e^(x ln 10). The quad exponent reaches about 10^±4932, so 10^-350, which a
// double can only hold as 0, still counts as a positive quantity here.
Quad Exp10(Quad x) {
    return expq(x * logq(10));
}

// The crest factor of vp and vpp.
Quad Crest(const uLevelCalc::Settings& settings) {
    // A crest factor given outright wins over the waveform, so Shape matters only where Crest is
    // empty.
    if (settings.Crest) {
        return *settings.Crest;
    }
    switch (settings.Shape) {
    case uLevelCalc::Waveform::Square:
        return 1;
    case uLevelCalc::Waveform::Triangle:
        return sqrtq(3);
    case uLevelCalc::Waveform::Sine:
        break;
    }
    return sqrtq(2);
}

// The quantity of a source value: the RMS voltage or the power, signed as the value is; nothing
// where it has none.
Quad Quantity(const uLevelCalc::Unit& unit, Quad x, const uLevelCalc::Settings& settings) {
    // Each case undoes the unit's definition in quad arithmetic, and Target holds the inverse, so
    // the two must change together. With a crest factor of 3, 6 vpp is 6 / (2 * 3) = 1 V RMS; on
    // dbfs@18 a value of -18 gives exponent 0 and so 0 dBu.
    switch (unit.Kind) {
    case Key::Vrms:
        return x;
    case Key::Vp:
        return x / Crest(settings);
    case Key::Vpp:
        return x / (2 * Crest(settings));
    case Key::Dbv:
        return Exp10(x / 20);
    case Key::Dbu:
        return Sqrt06 * Exp10(x / 20);
    case Key::Dbmv:
        return Exp10(x / 20) / 1000;
    case Key::Dbuv:
        return Exp10(x / 20) / 1000000;
    case Key::Dbfs:
        return Sqrt06 * Exp10((x + unit.Level) / 20);
    case Key::Khz:
        // The deviation is proportional to the voltage, and unit.Deviation is the one that stands
        // for unit.Level in dBu: on khz@75/12, 75 gives 12 dBu and 37.5 half that voltage. The
        // level is widened before the division because 12 / 20 = 0.6 has no exact double, and its
        // error would grow in the exponent.
        return x / unit.Deviation * Sqrt06 * Exp10(Quad(unit.Level) / 20);
    case Key::W:
        return x;
    case Key::Mw:
        return x / 1000;
    case Key::Dbm:
        return Exp10(x / 10) / 1000;
    case Key::Dbw:
        return Exp10(x / 10);
    }
    return 0;
}

// The target's value of a quantity; nothing for the level of a quantity that is not positive.
std::optional<Quad> Target(const uLevelCalc::Unit& unit, Quad q,
                           const uLevelCalc::Settings& settings) {
    // Only levels need a positive quantity, since a logarithm has no value at zero or below;
    // linear units let zero and negative values through. Written as !(q > 0), the test also
    // catches a NaN. The empty result is what tells Tally::Check that the calculator has to fail.
    if (uLevelCalc::IsLevel(unit.Kind) && !(q > 0)) {
        return std::nullopt;
    }
    switch (unit.Kind) {
    case Key::Vrms:
        return q;
    case Key::Vp:
        return q * Crest(settings);
    case Key::Vpp:
        return 2 * q * Crest(settings);
    case Key::Dbv:
        return 20 * log10q(q);
    case Key::Dbu:
        return 20 * log10q(q / Sqrt06);
    case Key::Dbmv:
        return 20 * log10q(q * 1000);
    case Key::Dbuv:
        return 20 * log10q(q * 1000000);
    case Key::Dbfs:
        return 20 * log10q(q / Sqrt06) - unit.Level;
    case Key::Khz:
        return q * unit.Deviation / (Sqrt06 * Exp10(Quad(unit.Level) / 20));
    case Key::W:
        return q;
    case Key::Mw:
        return q * 1000;
    case Key::Dbm:
        return 10 * log10q(q * 1000);
    case Key::Dbw:
        return 10 * log10q(q);
    }
    return std::nullopt;
}

// From the source's quantity to the target's: the gain, and across P = V² / Z.
std::optional<Quad> Across(const uLevelCalc::Unit& from, const uLevelCalc::Unit& to, Quad q,
                           const uLevelCalc::Settings& settings) {
    const bool voltage = uLevelCalc::QuantityOf(from.Kind) == uLevelCalc::Quantity::Voltage;
    // The gain acts on the source's own quantity, before any crossing, so its divisor follows that
    // quantity: -20 dB is a factor of 0.1 on a voltage and 0.01 on a power. Both agree across an
    // impedance, as 0.1 squared is 0.01.
    q *= Exp10(Quad(settings.GainDb) / (voltage ? 20 : 10));
    if (uLevelCalc::QuantityOf(from.Kind) == uLevelCalc::QuantityOf(to.Kind)) {
        return q;
    }
    // The source's impedance comes first, then the target's, then the one in the settings. The
    // last is read unchecked, so a caller has to set it when neither unit has one, as SettingsFor
    // does. Two units with different impedances would silently use the source's here; the pair
    // test skips them through Prepare first.
    const Quad z = from.Impedance ? *from.Impedance
                   : to.Impedance ? *to.Impedance
                                  : *settings.Impedance;
    // Squaring drops the sign, so a negative voltage still gives a positive power: -1 V across 8
    // ohms is 0.125 W. The way back has no such escape, and a negative power ends without a
    // voltage.
    if (voltage) {
        return q * q / z;
    }
    if (q < 0) {
        return std::nullopt;
    }
    return sqrtq(q * z);
}

std::optional<Quad> Reference(const uLevelCalc::Unit& from, const uLevelCalc::Unit& to, double x,
                              const uLevelCalc::Settings& settings) {
    // The whole reference for one value: source to quantity, gain and impedance, quantity to
    // target. The double x widens to quad exactly, so the formula sees the same number as the
    // calculator.
    const auto q = Across(from, to, Quantity(from, x, settings), settings);
    return q ? Target(to, *q, settings) : std::nullopt;
}

// The sum's quantity: powers, or with `coherent` RMS voltages, added.
std::optional<Quad> SumReference(const uLevelCalc::Unit& from, const uLevelCalc::Unit& to,
                                 const std::vector<double>& values, bool coherent,
                                 const uLevelCalc::Settings& settings) {
    const bool voltage = uLevelCalc::QuantityOf(from.Kind) == uLevelCalc::Quantity::Voltage;
    Quad total = 0;
    for (const double x : values) {
        const Quad q = Quantity(from, x, settings);
        // Without coherence voltages add as squares, so 3 V and 4 V make 5 V once the root is
        // taken below. No impedance is needed, as it would be the same for each term and cancel.
        if (voltage) {
            total += coherent ? q : q * q;
        } else {
            // Coherent powers add as the voltages behind them: 1 W and 4 W give (1 + 2)² = 9 W. A
            // negative power has no real root, so a single one leaves the whole sum without a
            // value. Without coherence it is simply subtracted.
            if (coherent && q < 0) {
                return std::nullopt;
            }
            total += coherent ? sqrtq(q) : q;
        }
    }
    const Quad quantity =
        voltage ? (coherent ? total : sqrtq(total)) : (coherent ? total * total : total);
    // The gain and the impedance are applied once, to the finished sum. Applying them in the loop
    // as well would count the gain twice.
    const auto across = Across(from, to, quantity, settings);
    return across ? Target(to, *across, settings) : std::nullopt;
}

// The size of one unit in the last place, taken as the gap to the next double away from zero. At
// the largest double that step would stay in place and give 0, a division by zero in Check, so the
// gap below is used there. For 0 it is the smallest subnormal, about 4.9e-324.
double UlpOf(double nearest) {
    const double magnitude = std::fabs(nearest);
    const double largest = std::numeric_limits<double>::max();
    return magnitude == largest ? magnitude - std::nextafter(magnitude, 0.0)
                                : std::nextafter(magnitude, largest) - magnitude;
}

// The texts of the units compared, one of each key, with and without an impedance.
const std::vector<std::string> UnitTexts = {
    "vrms",     "vp", "vpp", "dbv", "dbu", "dbmv",    "dbuv", "dbfs@18", "dbfs@-2.5", "khz@75/12",
    "khz@40/6", "w",  "mw",  "dbm", "dbw", "dbm@600", "w@8",  "vrms@50", "dbuv@75",
};

// Draws fixed landmarks and then 60 random values. The caller's generator advances with each call,
// so the values differ from pair to pair, and adding or reordering units changes the values that
// later pairs get.
std::vector<double> Values(bool level, std::mt19937_64& random) {
    std::vector<double> values;
    if (level) {
        values = {0, 1, -1, 6, 12, 18, -18, 30, -30, 60, 120, -120, 0.5, 1e-9, 300, -300};
        std::uniform_real_distribution<double> spread(-400, 400);
        for (int i = 0; i < 60; ++i) {
            values.push_back(spread(random));
        }
        return values;
    }
    // Linear values are spread evenly over their exponents, about a fifth of them negative. Up to
    // 1e150 a square still fits a double; the landmark 1e300 squares far beyond it, and 4.9e-324
    // is the smallest subnormal. 0.7745966692414834 V lies next to 0 dBu, where the level nearly
    // cancels.
    values = {0, 1, -1, 2, 0.5, 0.7745966692414834, 1e-300, 1e300, 4.9e-324, 1e-12, 1e12, 75};
    std::uniform_real_distribution<double> exponent(-150, 150);
    std::bernoulli_distribution negative(0.2);
    for (int i = 0; i < 60; ++i) {
        const double v = std::pow(10.0, exponent(random));
        values.push_back(negative(random) ? -v : v);
    }
    return values;
}

// Collects the outcome of many comparisons, so that one run reports the worst case and the
// disagreements together. WorstUlps leaves out levels below 1 dB in magnitude; WorstNearZero
// covers those, in dB, and only where they miss by more than one unit in the last place.
struct Tally {
    int Compared = 0;
    double WorstUlps = 0;
    double WorstNearZero = 0;
    std::string WorstCase;
    std::vector<std::string> Mismatches;

    void Check(const std::string& what, const uLevelCalc::Result& result,
               const std::optional<Quad>& exact, bool level) {
        // Where the exact value lies beyond the double range the result fails too; where it
        // reaches there only through its last bits, either is right.
        const bool beyond =
            exact && fabsq(*exact) > static_cast<Quad>(std::numeric_limits<double>::max());
        // Within a relative 1e-12 of the largest double, a failure and a value are both accepted.
        // An empty exact value is no edge, so there the calculator has to fail.
        const bool edge =
            exact && fabsq(fabsq(*exact) / static_cast<Quad>(std::numeric_limits<double>::max()) -
                           1) < static_cast<Quad>(1e-12);
        const bool fails = !exact || beyond;
        if (result.Failed != fails && !edge) {
            Mismatches.push_back(what + (result.Failed ? ": failed" : ": did not fail"));
            return;
        }
        // Reached when both sides fail, or when they disagree at the edge. There is no pair of
        // finite values to measure in either case, but the comparison still counts.
        if (result.Failed || fails) {
            ++Compared;
            return;
        }
        ++Compared;
        const auto nearest = static_cast<double>(*exact);
        const double ulps = static_cast<double>(fabsq(static_cast<Quad>(result.Value) - *exact) /
                                                static_cast<Quad>(UlpOf(nearest)));
        if (level && fabsq(*exact) < 1) {
            // A level that cancels to less than 1 dB: within 2^-56 dB where one unit in the last
            // place of so small a number is more than the arithmetic can give.
            const double distance =
                static_cast<double>(fabsq(static_cast<Quad>(result.Value) - *exact));
            if (ulps > 1) {
                WorstNearZero = std::max(WorstNearZero, distance);
            }
            // 2^-56 is one unit in the last place for numbers from 1/16 up to 1/8. From 1/16 dB
            // upwards, an error above one unit is therefore above 2^-56 too, and the looser bound
            // helps only levels smaller than that.
            if (ulps > 1 && distance > 0x1p-56) {
                std::ostringstream text;
                // Seventeen digits are enough to read back the very same double, so a reported
                // case can be repeated from its text.
                text.precision(17);
                text << what << ": " << result.Value << ", exact " << nearest << ", " << distance
                     << " dB away";
                Mismatches.push_back(text.str());
            }
            return;
        }
        if (ulps > WorstUlps) {
            WorstUlps = ulps;
            WorstCase = what;
        }
        if (ulps > 1) {
            std::ostringstream text;
            text.precision(17);
            text << what << ": " << result.Value << ", exact " << nearest << ", " << ulps << " ulp";
            Mismatches.push_back(text.str());
        }
    }
};

// Gives three settings: a plain one, a crest factor with a loss, and a triangle wave with a gain.
std::vector<uLevelCalc::Settings> SettingsFor(const uLevelCalc::Unit& from,
                                              const uLevelCalc::Unit& to) {
    uLevelCalc::Settings plain;
    uLevelCalc::Settings shaped;
    shaped.Crest = 1.7;
    shaped.GainDb = -20.25;
    uLevelCalc::Settings triangle;
    triangle.Shape = uLevelCalc::Waveform::Triangle;
    triangle.GainDb = 43.5;
    std::vector<uLevelCalc::Settings> all = {plain, shaped, triangle};
    // The impedance is set only where a voltage meets a power and neither unit has its own. Set
    // beside a unit's different impedance it would be refused by Prepare, and the pair test would
    // skip the case unnoticed.
    if (uLevelCalc::QuantityOf(from.Kind) != uLevelCalc::QuantityOf(to.Kind) && !from.Impedance &&
        !to.Impedance) {
        for (auto& settings : all) {
            settings.Impedance = 75;
        }
        all[1].Impedance = 4.7;
    }
    return all;
}

TEST(LevelCalcAccuracy, EveryPairWithinOneUlpOfTheFormulas) {
    std::mt19937_64 random(20270102);
    Tally tally;
    for (const auto& fromText : UnitTexts) {
        for (const auto& toText : UnitTexts) {
            const auto from = uLevelCalc::ReadUnit(fromText, {}).Value;
            const auto to = uLevelCalc::ReadUnit(toText, {}).Value;
            for (const auto& settings : SettingsFor(from, to)) {
                const auto pair = uLevelCalc::Prepare(from, to, settings);
                if (pair.Problem != uLevelCalc::PairProblem::None) {
                    continue; // two impedances of their own: no conversion
                }
                for (const double x : Values(uLevelCalc::IsLevel(from.Kind), random)) {
                    std::ostringstream what;
                    what.precision(17);
                    what << x << " " << fromText << " -> " << toText << " (gain " << settings.GainDb
                         << ")";
                    tally.Check(what.str(), uLevelCalc::Convert(pair, x),
                                Reference(from, to, x, settings), uLevelCalc::IsLevel(to.Kind));
                }
            }
        }
    }
    std::printf("%d conversions of the level calculator compared; worst distance %.3f ulp (%s); "
                "levels below 1 dB beyond 1 ulp within %.3g dB\n",
                tally.Compared, tally.WorstUlps, tally.WorstCase.c_str(), tally.WorstNearZero);
    // At most 25 disagreements are printed, so that a broad error does not flood the log; the
    // check that follows states their full number.
    for (std::size_t i = 0; i < tally.Mismatches.size() && i < 25; ++i) {
        ADD_FAILURE() << tally.Mismatches[i];
    }
    EXPECT_TRUE(tally.Mismatches.empty()) << tally.Mismatches.size() << " conversions disagree";
    EXPECT_LE(tally.WorstUlps, 1.0) << tally.WorstCase;
}

TEST(LevelCalcAccuracy, SumsWithinOneUlpOfTheFormulas) {
    std::mt19937_64 random(20270103);
    Tally tally;
    // None of these units has an impedance of its own, so SettingsFor makes each pair convertible
    // and the problem is not checked. A unit with an impedance added here would need the skip that
    // the pair test has.
    const std::vector<std::string> texts = {"dbm",  "dbu", "dbfs@18", "w",
                                            "vrms", "mw",  "dbuv",    "vpp"};
    for (const auto& fromText : texts) {
        for (const auto& toText : texts) {
            const auto from = uLevelCalc::ReadUnit(fromText, {}).Value;
            const auto to = uLevelCalc::ReadUnit(toText, {}).Value;
            for (auto settings : SettingsFor(from, to)) {
                const auto pair = uLevelCalc::Prepare(from, to, settings);
                for (const bool coherent : {false, true}) {
                    for (int n = 0; n < 40; ++n) {
                        auto values = Values(uLevelCalc::IsLevel(from.Kind), random);
                        // The shuffle comes before the cut. Without it the 2 to 5 values kept
                        // would be the same first landmarks each time, and the random values would
                        // not be reached.
                        std::shuffle(values.begin(), values.end(), random);
                        values.resize(2 + static_cast<std::size_t>(n % 4));
                        std::ostringstream what;
                        what.precision(17);
                        what << "sum of";
                        for (const double x : values) {
                            what << " " << x;
                        }
                        what << " " << fromText << " -> " << toText
                             << (coherent ? " coherent" : "");
                        tally.Check(what.str(), uLevelCalc::Sum(pair, values, coherent),
                                    SumReference(from, to, values, coherent, settings),
                                    uLevelCalc::IsLevel(to.Kind));
                    }
                }
            }
        }
    }
    std::printf("%d sums compared; worst distance %.3f ulp (%s); levels below 1 dB beyond 1 "
                "ulp within %.3g dB\n",
                tally.Compared, tally.WorstUlps, tally.WorstCase.c_str(), tally.WorstNearZero);
    for (std::size_t i = 0; i < tally.Mismatches.size() && i < 25; ++i) {
        ADD_FAILURE() << tally.Mismatches[i];
    }
    EXPECT_TRUE(tally.Mismatches.empty()) << tally.Mismatches.size() << " sums disagree";
}

} // namespace
