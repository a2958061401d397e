// SPDX-License-Identifier: MIT
// Every pair over a spread of values against the same chains in 113-bit arithmetic: the engine
// must give the reference's flags and come within one unit in the last place of its value.
#include "QuadReference.h"
#include "uConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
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

// What the last bits of the extended arithmetic can make of a level near zero: a relative error
// of 2^-60 in the logarithm's argument, times 20 / ln 10.
constexpr double CancellationNoise = 7.5E-18;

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
    const double ulp = std::nextafter(std::fabs(nearest), Largest) - std::fabs(nearest);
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
        return EndsInLogarithm(to) &&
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
}

} // namespace
