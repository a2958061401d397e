// SPDX-License-Identifier: MIT
// Every pair over a spread of values against the same chains in 113-bit arithmetic: the engine
// must give the reference's flags and come within one unit in the last place of its value, in
// whichever form of its arithmetic it was built (80-bit, long double library, double-double).
#include "QuadReference.h"
#include "engine/uConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using quadref::Quad;

constexpr double Largest = std::numeric_limits<double>::max();
constexpr double Tiny = std::numeric_limits<double>::denorm_min();

// Source values: the landmarks of the units, the edges of the double range, and random values
// spread over the whole range and over the levels in dB.
std::vector<double> SourceValues() {
    std::vector<double> values = {
        0,
        Tiny,
        1E-310,
        1E-300,
        1E-200,
        1.5E-161,
        1E-160,
        1E-100,
        1E-30,
        1E-12,
        1E-6,
        0.001,
        0.1,
        0.5,
        0.7745966692414834,
        1,
        1.4142135623730951,
        2,
        3.0837,
        6,
        10,
        12,
        19.0309,
        20,
        30,
        75,
        80,
        100,
        1000,
        3000,
        6000,
        1E6,
        1E30,
        1E100,
        9E154,
        1E155,
        1E200,
        1E300,
        Largest / 2,
        Largest,
    };
    // The doubles on either side of a failure threshold: results that just fit or just leave
    // the double range, q of VrmsToDbm rounding to zero, a voltage that underflows before the
    // deviation divides by it, and the integer power of ten beyond the extended range.
    const std::pair<double, double> thresholds[] = {
        {1.1113793747425387E-161, 1.1113793747425389E-161}, // 0 -> 3: q rounds to zero
        {3.8499310870764159E-161, 3.8499310870764166E-161}, // 0 -> 4
        {9.4807519081091759E154, 9.4807519081091771E154},   // 0 -> 3: q overflows
        {3.2842287997601342E155, 3.2842287997601347E155},   // 0 -> 4, 0 -> 10
        // 0 -> 1, 0 -> 2: the lower value's result lies just above the largest double and
        // rounds down to it, which is no overflow.
        {6.3558050307682309E307, 6.3558050307682319E307},
        {1.2711610061536462E308, 1.2711610061536464E308},
        {7.3914547362492606E306, 7.3914547362492618E306}, // 0 -> 11
        {2.0906191067341106E307, 2.0906191067341108E307}, // 1 -> 11
        {6165.0943111983343, 6165.0943111983352},         // 6 -> 0, 15 -> 17
        {6167.3127986944983, 6167.3127986944992},         // 5 -> 0, 4 -> 0
        {3082.5471555991671, 3082.5471555991676},         // 16 -> 17
        {3112.5471555991671, 3112.5471555991676},         // 3 -> 7..10, 5 -> 4
        {6139.5930859305008, 6139.5930859305017},         // 5 -> 11
        {6150.3848983909766, 6150.3848983909775},         // 3 -> 11
        {-3216.8642658482745, -3216.864265848274},        // 5 -> 3
        {-6459.1346068189559, -6459.134606818955},        // 3 -> 11: the voltage underflows
        {-6469.9264192794326, -6469.9264192794317},       // 5 -> 11
        {-49330, -49320},                                 // 3 -> 7: 10^4933 overflows
        {Tiny, 2 * Tiny},                                 // the logarithm's floor
        // Ratios and voltages near 1, whose logarithm takes the near-1 method up to 0.1 away.
        {std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0)},
        {1 - 1E-12, 1 + 1E-9},
        {0.9, 1.1},
    };
    for (const auto& [below, above] : thresholds) {
        values.push_back(below);
        values.push_back(above);
    }
    const std::size_t landmarks = values.size();
    for (std::size_t i = 0; i < landmarks; ++i) {
        values.push_back(-values[i]);
    }
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> exponent(-323, 308);
    std::uniform_real_distribution<double> level(-400, 400);
    std::uniform_real_distribution<double> extremeLevel(-7000, 7000);
    std::bernoulli_distribution negative(0.25);
    for (int i = 0; i < 400; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        values.push_back(negative(random) ? -magnitude : magnitude);
        values.push_back(level(random));
    }
    for (int i = 0; i < 100; ++i) {
        values.push_back(extremeLevel(random));
    }
    return values;
}

// The units whose last step is a logarithm: near a level of zero their result is the difference
// of two nearly equal logarithms, and the last bits of the extended arithmetic show through.
bool EndsInLogarithm(uConv::UnitIndex to) {
    using namespace uConv;
    return to == UnitDbm50 || to == UnitDbm600 || to == UnitDbu || to == UnitDbv ||
           to == UnitDbVoltage || to == UnitDbPower;
}

// Of those, the ones whose logarithm takes a quotient rounded in extended precision (q ÷ 1 mW,
// v ÷ √0.6): only there do the last bits show. The logarithm of a double near 1 (dBV, the ratios)
// keeps every digit through the near-1 method and is held to one unit in the last place.
bool LogarithmOfAQuotient(uConv::UnitIndex to) {
    using namespace uConv;
    return to == UnitDbm50 || to == UnitDbm600 || to == UnitDbu;
}

// What the last bits of the extended arithmetic can make of a level near zero: a relative error
// of 2^-60 in the logarithm's argument, times 20 / ln 10.
constexpr double CancellationNoise = 7.5E-18;

// The largest distance from the exact value, in units of the last place, that any result may
// have (levels near zero aside). Every form of the arithmetic carries some ten bits beyond a
// double's to the one rounding at the end of a step, so a result is the nearest double unless the
// exact value lies within a hair of a midpoint: 0.501 ulp at worst as measured on x86-64 in each
// form, held here so that a change that gives up some of that margin shows at once.
constexpr double WorstDistance = 0.51;

bool WithinOneUlp(double value, Quad exact) {
    const auto nearest = static_cast<double>(exact);
    if (value == nearest) {
        return true;
    }
    return value == std::nextafter(nearest, std::numeric_limits<double>::infinity()) ||
           value == std::nextafter(nearest, -std::numeric_limits<double>::infinity());
}

// Distance from the exact value in units of the last place of the nearest double.
double UlpDistance(double value, Quad exact) {
    const auto nearest = static_cast<double>(exact);
    const double magnitude = std::fabs(nearest);
    // The largest double has no neighbour above: its unit is the gap below it.
    const double ulp = magnitude == Largest ? magnitude - std::nextafter(magnitude, 0.0)
                                            : std::nextafter(magnitude, Largest) - magnitude;
    return static_cast<double>((static_cast<Quad>(value) - exact) / ulp);
}

struct Mismatch {
    uConv::UnitIndex From;
    uConv::UnitIndex To;
    double X;
    double Value;
    bool Error;
    quadref::Outcome Reference;
};

// Compares the engine with the reference; where the reference met a rounding too close to a
// midpoint to be sure which way the engine's extended arithmetic goes, each other way is tried.
enum class Agreement { Disagrees, Agrees, AgreesWithARoundingTurned };

Agreement Compare(uConv::UnitIndex from, uConv::UnitIndex to, double x, double value, bool done,
                  bool error, quadref::Outcome& reference) {
    unsigned ambiguous = 0;
    reference = quadref::Convert(from, to, x, 0, ambiguous);
    auto matches = [&](const quadref::Outcome& r) {
        if (done != r.Done || error != r.Error) {
            return false;
        }
        if (!done) {
            return value == 0;
        }
        if (std::isnan(x) && from == to) {
            return std::isnan(value);
        }
        if (WithinOneUlp(value, r.Exact)) {
            return true;
        }
        return LogarithmOfAQuotient(to) &&
               fabsq(static_cast<Quad>(value) - r.Exact) <= static_cast<Quad>(CancellationNoise);
    };
    // Of the ways the close roundings can go, the one nearest to the engine's value.
    Agreement agreement = matches(reference) ? Agreement::Agrees : Agreement::Disagrees;
    for (unsigned flip = 1; flip < 16; ++flip) {
        if ((flip & ~ambiguous) != 0) {
            continue;
        }
        unsigned ignored = 0;
        const quadref::Outcome other = quadref::Convert(from, to, x, flip, ignored);
        if (!matches(other)) {
            continue;
        }
        if (agreement == Agreement::Disagrees ||
            fabsq(static_cast<Quad>(value) - other.Exact) <
                fabsq(static_cast<Quad>(value) - reference.Exact)) {
            reference = other;
            agreement = Agreement::AgreesWithARoundingTurned;
        }
    }
    return agreement;
}

TEST(ConvertValueAccuracy, EveryPairWithinOneUlpOfTheReference) {
    const std::vector<double> values = SourceValues();
    std::vector<Mismatch> mismatches;
    double worstUlps = 0;
    int compared = 0;
    int turned = 0;
    std::string worstCase;
    for (uConv::UnitIndex from = 0; from < uConv::UnitCount; ++from) {
        for (uConv::UnitIndex to = 0; to < uConv::UnitCount; ++to) {
            for (const double x : values) {
                const double value = uConv::ConvertValue(from, to, x);
                const bool done = uConv::ConvDone;
                const bool error = uConv::ConvError;
                quadref::Outcome reference;
                const Agreement agreement = Compare(from, to, x, value, done, error, reference);
                if (agreement == Agreement::Disagrees) {
                    mismatches.push_back({from, to, x, value, error, reference});
                    continue;
                }
                ++compared;
                turned += agreement == Agreement::AgreesWithARoundingTurned ? 1 : 0;
                if (done && !error && reference.Exact != 0 &&
                    !(EndsInLogarithm(to) && std::fabs(value) < 1)) {
                    const double ulps = std::fabs(UlpDistance(value, reference.Exact));
                    if (ulps > worstUlps) {
                        worstUlps = ulps;
                        std::ostringstream text;
                        text.precision(17);
                        text << from << " -> " << to << " of " << x;
                        worstCase = text.str();
                    }
                }
            }
        }
    }
    std::printf("%d conversions agree, %d of them with an intermediate rounding turned the other "
                "way; worst distance %.3f ulp (%s), levels near zero aside\n",
                compared, turned, worstUlps, worstCase.c_str());
    for (std::size_t i = 0; i < mismatches.size() && i < 25; ++i) {
        const Mismatch& m = mismatches[i];
        std::ostringstream text;
        text.precision(17);
        text << m.From << " -> " << m.To << " of " << m.X << ": engine " << m.Value
             << (m.Error ? " (error)" : "") << ", reference " << m.Reference.Value
             << (m.Reference.Error ? " (error)" : "") << ", "
             << UlpDistance(m.Value, m.Reference.Exact) << " ulp";
        ADD_FAILURE() << text.str();
    }
    EXPECT_TRUE(mismatches.empty()) << mismatches.size() << " conversions disagree";
    EXPECT_LE(worstUlps, WorstDistance) << worstCase;
}

} // namespace
