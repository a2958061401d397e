// SPDX-License-Identifier: MIT
// The conversion engine: the catalogue captions, each step with its failures and fallbacks, the
// pair table with its identity and empty pairs, the flags, and inputs that are not numbers.
#include "engine/uConv.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <string>

using namespace uConv;

namespace {

// Serves as a source value and as a direction: std::nextafter(Largest / 2, Inf) gives the next
// double upward, the first one whose doubling leaves the range.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The smallest subnormal, about 4.94E-324. Subnormals are evenly spaced by this amount, so 2 *
// Tiny is exact and is the very next double.
constexpr double Tiny = std::numeric_limits<double>::denorm_min();
// Halving changes only the exponent, so Largest / 2 is exact and doubling it gives Largest back
// with no rounding.
constexpr double Largest = std::numeric_limits<double>::max();

// Values quoted to four decimals are checked to half a unit of the fourth decimal.
constexpr double FourDecimals = 5e-5;
// A tolerance of zero acts as a marker: ExpectValue then compares with == instead of a distance.
constexpr double Exact = 0;

// The flags are globals of the engine that the steps set but do not clear, so a test that calls
// steps directly must reset them first. ConvertValue does this by itself.
void ClearFlags() {
    ConvError = false;
    ConvDone = false;
}

// The exact branch still takes -0.0 for 0, since == sees them as equal. Neither branch can pass on
// not-a-number.
void ExpectValue(double actual, double expected, double tolerance) {
    if (tolerance == Exact) {
        EXPECT_EQ(actual, expected);
    } else {
        EXPECT_NEAR(actual, expected, tolerance);
    }
}

// --- The catalogue -------------------------------------------------------------------------------

TEST(UnitCatalogue, CaptionsInIndexOrder) {
    // Each row carries its index constant as well as its texts, so a renumbered constant and a
    // moved caption are told apart when the test fails.
    struct Captions {
        UnitIndex Index;
        std::string_view Long;
        std::string_view Short;
    };
    const Captions expected[] = {
        {UnitVrms, "Tension efficace (Veff / Vrms)", "Veff (Vrms)"},
        {UnitVpp, "Tension crête à crête (Vcac / Vpp)", "Vcac (Vpp)"},
        {UnitVp, "Tension crête (Vc / Vp)", "Vc (Vp)"},
        {UnitDbm50, "Puissance (dBm, réf. 1 mW dans 50 ohms)", "dBm (1 mW / 50 ohms)"},
        {UnitDbm600, "Puissance (dBm, réf. 1 mW dans 600 ohms)", "dBm (1 mW / 600 ohms)"},
        {UnitDbu, "Décibels (dBu, réf. 775 mV)", "dBu (réf. 775 mV)"},
        {UnitDbv, "Décibels (dBV, réf. 1 V)", "dBV (réf. 1 V)"},
        {UnitW4, "Puissance (Watts, dans 4 ohms)", "Watts (4 ohms)"},
        {UnitW8, "Puissance (Watts, dans 8 ohms)", "Watts (8 ohms)"},
        {UnitW50, "Puissance (Watts, dans 50 ohms)", "Watts (50 ohms)"},
        {UnitW600, "Puissance (Watts, dans 600 ohms)", "Watts (600 ohms)"},
        {UnitKhz75, "Déviation (KHz, réf. 75 KHz /12 dBu)", "KHz (75 KHz / 12 dBu)"},
        {UnitKhz80, "Déviation (KHz, réf. 80 KHz /12 dBu)", "KHz (80 KHz / 12 dBu)"},
        {UnitDbuv50, "Niveau (dBuV, 50 ohms)", "dBuV (50 ohms)"},
        {UnitDbuv75, "Niveau (dBuV, 75 ohms)", "dBuV (75 ohms)"},
        {UnitDbVoltage, "Rapport (dB, en tension)", "dB (tension)"},
        {UnitDbPower, "Rapport (dB, en puissance)", "dB (puissance)"},
        {UnitGain, "Gain (rapport)", "Gain (rapport)"},
    };
    // Fatal on purpose: the loop below uses this table's row numbers to index the engine's caption
    // tables, which makes sense only if both have the same count.
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(UnitCount));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].Index, static_cast<UnitIndex>(i));
        EXPECT_EQ(UnitLongNames[i], expected[i].Long);
        EXPECT_EQ(UnitShortNames[i], expected[i].Short);
    }
}

TEST(UnitCatalogue, OnlyZeroToSeventeenAreUnits) {
    // Indexes are signed, so both ends are probed: -1 and 18 are the nearest values outside, and
    // INT_MIN is the farthest negative one.
    EXPECT_FALSE(IsValidUnit(-1));
    EXPECT_TRUE(IsValidUnit(0));
    EXPECT_TRUE(IsValidUnit(17));
    EXPECT_FALSE(IsValidUnit(18));
    EXPECT_FALSE(IsValidUnit(INT_MIN));
}

// --- The steps -----------------------------------------------------------------------------------

struct StepCase {
    std::string Name;
    // Held as a callable so that the step runs inside the loop, after the flags are cleared. Had
    // the table stored results, every step would have run while it was built and the flags of the
    // rows would have mixed.
    std::function<double()> Run;
    // For a failing row this is the step's fallback value: -999 from VrmsToDbm, 0 from the other
    // steps tested here.
    double Expected;
    double Tolerance;
    // The expected ConvError. ConvDone needs no column, because a step that fails is also expected
    // to report that it ran.
    bool Fails;
};

void RunStepCases(const std::vector<StepCase>& cases) {
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Without this, one failing row would leave ConvError true and every later row that
        // expects success would fail with it.
        ClearFlags();
        const double result = c.Run();
        ExpectValue(result, c.Expected, c.Tolerance);
        EXPECT_TRUE(ConvDone);
        EXPECT_EQ(ConvError, c.Fails);
    }
}

// These steps multiply by a constant, hence the kept sign. The overflow rows sit around 1.797E308:
// 6E307 × 2.8284 is 1.697E308 and fits, 7E307 × 2.8284 is 1.98E308 and fails. The double after
// Largest / 2 is 2^1023, whose double, 2^1024, is just out of range. The tolerance of 1E293 is
// about five units in the last place at that size.
TEST(ConversionSteps, VoltageForms) {
    RunStepCases({
        {"VrmsToVpp(1)", [] { return VrmsToVpp(1); }, 2.8284, FourDecimals, false},
        {"VrmsToVp(1)", [] { return VrmsToVp(1); }, 1.4142, FourDecimals, false},
        {"VppToVrms(1)", [] { return VppToVrms(1); }, 0.3536, FourDecimals, false},
        {"VppToVp(1)", [] { return VppToVp(1); }, 0.5, Exact, false},
        {"VpToVrms(1)", [] { return VpToVrms(1); }, 0.7071, FourDecimals, false},
        {"VpToVpp(1)", [] { return VpToVpp(1); }, 2, Exact, false},
        {"VrmsToVpp(-1) keeps the sign", [] { return VrmsToVpp(-1); }, -2.8284, FourDecimals,
         false},
        {"VppToVrms(-1) keeps the sign", [] { return VppToVrms(-1); }, -0.3536, FourDecimals,
         false},
        {"VpToVpp(9E307) overflows", [] { return VpToVpp(9E307); }, 0, Exact, true},
        {"VpToVpp(half the largest double)", [] { return VpToVpp(Largest / 2); }, Largest, Exact,
         false},
        {"VpToVpp(just above half the largest)",
         [] { return VpToVpp(std::nextafter(Largest / 2, Inf)); }, 0, Exact, true},
        {"VrmsToVpp(6E307) fits", [] { return VrmsToVpp(6E307); }, 1.697056274847714E308, 1E293,
         false},
        {"VrmsToVpp(-7E307) overflows", [] { return VrmsToVpp(-7E307); }, 0, Exact, true},
    });
}

// For 1 V in 50 ohms, q is 0.02 W, 20 times 1 mW, and 10 × log10(20) is 13.0103. At 9.4E154 V the
// square, 8.8E309, already exceeds a double but q is 1.77E308, so the square must not be narrowed
// before the division. A failed dBu or dBV gives 0, which is also a valid level: only ConvError
// separates VrmsToDbv(0) from VrmsToDbv(1).
TEST(ConversionSteps, LevelsFromVoltage) {
    RunStepCases({
        {"VrmsToDbm(1, 50)", [] { return VrmsToDbm(1, 50); }, 13.0103, FourDecimals, false},
        {"VrmsToDbm(1, 600)", [] { return VrmsToDbm(1, 600); }, 2.2185, FourDecimals, false},
        {"VrmsToDbm(-1, 50) squares", [] { return VrmsToDbm(-1, 50); }, 13.0103, FourDecimals,
         false},
        {"VrmsToDbm(0, 50)", [] { return VrmsToDbm(0, 50); }, -999, Exact, true},
        // q = v² ÷ r rounds to zero below about 1.1E-161 V in 50 ohms.
        {"VrmsToDbm(1E-161, 50): q is zero", [] { return VrmsToDbm(1E-161, 50); }, -999, Exact,
         true},
        // q rounds to the smallest subnormal, which the logarithm takes once divided by 1 mW.
        {"VrmsToDbm(1.5E-161, 50): q subnormal", [] { return VrmsToDbm(1.5E-161, 50); }, -3203.0622,
         FourDecimals, false},
        {"VrmsToDbm(9.4E154, 50) fits", [] { return VrmsToDbm(9.4E154, 50); }, 3112.4729,
         FourDecimals, false},
        {"VrmsToDbm(9.5E154, 50): q overflows", [] { return VrmsToDbm(9.5E154, 50); }, -999, Exact,
         true},
        {"VrmsToDbm(1E300, 600): q overflows", [] { return VrmsToDbm(1E300, 600); }, -999, Exact,
         true},
        {"VrmsToDbu(1)", [] { return VrmsToDbu(1); }, 2.2185, FourDecimals, false},
        {"VrmsToDbu(0)", [] { return VrmsToDbu(0); }, 0, Exact, true},
        {"VrmsToDbu(-1)", [] { return VrmsToDbu(-1); }, 0, Exact, true},
        {"VrmsToDbu(smallest subnormal)", [] { return VrmsToDbu(Tiny); }, -6463.9058, FourDecimals,
         false},
        // The near-1 logarithm gives exactly 0 for exactly 1.
        {"VrmsToDbv(1)", [] { return VrmsToDbv(1); }, 0, Exact, false},
        {"VrmsToDbv(10)", [] { return VrmsToDbv(10); }, 20, Exact, false},
        {"VrmsToDbv(0)", [] { return VrmsToDbv(0); }, 0, Exact, true},
        {"VrmsToDbv(-0.5)", [] { return VrmsToDbv(-0.5); }, 0, Exact, true},
    });
}

// 12 dBu is 0.7746 × 10^0.6 = 3.0837 V, and 0 dBm in 50 ohms is √(0.001 × 50) = 0.2236 V. The ends
// of the range differ: a result too large is a failure, one too small becomes 0 with no error. The
// 1E-17 allowed on 0.1 is less than the gap between doubles there, so only the nearest double
// passes.
TEST(ConversionSteps, VoltagesFromLevel) {
    RunStepCases({
        {"DbuToVrms(0)", [] { return DbuToVrms(0); }, 0.7746, FourDecimals, false},
        {"DbuToVrms(12)", [] { return DbuToVrms(12); }, 3.0837, FourDecimals, false},
        {"DbuToVpp(0)", [] { return DbuToVpp(0); }, 2.1909, FourDecimals, false},
        {"DbuToVp(0)", [] { return DbuToVp(0); }, 1.0954, FourDecimals, false},
        {"DbvToVrms(0)", [] { return DbvToVrms(0); }, 1, Exact, false},
        {"DbvToVrms(-20)", [] { return DbvToVrms(-20); }, 0.1, 1E-17, false},
        {"DbmToVrms(0, 50)", [] { return DbmToVrms(0, 50); }, 0.2236, FourDecimals, false},
        {"DbmToVrms(0, 600)", [] { return DbmToVrms(0, 600); }, 0.7746, FourDecimals, false},
        {"DbmToVpp(0, 50)", [] { return DbmToVpp(0, 50); }, 0.6325, FourDecimals, false},
        {"DbmToVp(0, 50)", [] { return DbmToVp(0, 50); }, 0.3162, FourDecimals, false},
        {"DbuToVrms(6160) fits", [] { return DbuToVrms(6160); }, 7.745966692414834E307, 1E293,
         false},
        {"DbuToVrms(6170) overflows", [] { return DbuToVrms(6170); }, 0, Exact, true},
        {"DbuToVrms(-7000) underflows silently", [] { return DbuToVrms(-7000); }, 0, Exact, false},
        {"DbmToVpp(1E6, 50) overflows", [] { return DbmToVpp(1E6, 50); }, 0, Exact, true},
        {"DbmToVrms(0, -50): root of a negative", [] { return DbmToVrms(0, -50); }, 0, Exact, true},
    });
}

// 1 V peak to peak is 0.3536 V RMS, whose square 0.125 over 4 ohms gives 0.03125 W. Zero watts is
// a valid 0 V, while negative watts have no root and fail. The dBm rows at multiples of ten are
// compared exactly: 30 is 10^3 × 1 mW, or 1 W. The last two rows both return 0 but with opposite
// flags, so the value alone does not show which way it was reached.
TEST(ConversionSteps, Power) {
    RunStepCases({
        {"VrmsToWatts(1, 4)", [] { return VrmsToWatts(1, 4); }, 0.25, Exact, false},
        {"VrmsToWatts(-2, 8) squares", [] { return VrmsToWatts(-2, 8); }, 0.5, Exact, false},
        {"VrmsToWatts(1, 0)", [] { return VrmsToWatts(1, 0); }, 0, Exact, true},
        {"VrmsToWatts(1E200, 4) overflows", [] { return VrmsToWatts(1E200, 4); }, 0, Exact, true},
        {"VppToWatts(1, 4)", [] { return VppToWatts(1, 4); }, 0.03125, Exact, false},
        {"VppToWatts(-1, 4) squares", [] { return VppToWatts(-1, 4); }, 0.03125, Exact, false},
        {"WattsToVrms(1, 4)", [] { return WattsToVrms(1, 4); }, 2, Exact, false},
        {"WattsToVpp(1, 4)", [] { return WattsToVpp(1, 4); }, 5.6569, FourDecimals, false},
        {"WattsToVp(1, 4)", [] { return WattsToVp(1, 4); }, 2.8284, FourDecimals, false},
        {"WattsToVrms(0, 4)", [] { return WattsToVrms(0, 4); }, 0, Exact, false},
        {"WattsToVrms(-1, 4)", [] { return WattsToVrms(-1, 4); }, 0, Exact, true},
        {"WattsToVpp(-1, 8)", [] { return WattsToVpp(-1, 8); }, 0, Exact, true},
        {"WattsToVp(-1, 50)", [] { return WattsToVp(-1, 50); }, 0, Exact, true},
        {"DbmToWatts(30) is exactly 1 W", [] { return DbmToWatts(30); }, 1, Exact, false},
        {"DbmToWatts(0)", [] { return DbmToWatts(0); }, 0.001, Exact, false},
        {"DbmToWatts(60)", [] { return DbmToWatts(60); }, 1000, Exact, false},
        {"DbmToWatts(-30)", [] { return DbmToWatts(-30); }, 1E-6, Exact, false},
        {"DbmToWatts(33)", [] { return DbmToWatts(33); }, 1.9953, FourDecimals, false},
        {"DbmToWatts(3112) fits", [] { return DbmToWatts(3112); }, 1.5849E308, 1E304, false},
        {"DbmToWatts(3113) overflows", [] { return DbmToWatts(3113); }, 0, Exact, true},
        {"DbmToWatts(3112.7) overflows", [] { return DbmToWatts(3112.7); }, 0, Exact, true},
        {"DbmToWatts(-3300) underflows silently", [] { return DbmToWatts(-3300); }, 0, Exact,
         false},
        // Beyond the range of the extended format the integer power itself overflows.
        {"DbmToWatts(-49340): power overflows", [] { return DbmToWatts(-49340); }, 0, Exact, true},
        {"DbmToWatts(-49345.5): exponential", [] { return DbmToWatts(-49345.5); }, 0, Exact, false},
    });
}

// The reference level of 12 dBu is 3.0837 V, so 1 V deviates by 75 / 3.0837 = 24.3212. Signs are
// not handled alike: a negative RMS voltage gives 0 without error, a negative peak-to-peak voltage
// gives a negative deviation. Zero is not symmetric either: it is accepted as a voltage but fails
// as a deviation. At -6500 dBu the voltage underflows to 0, which is an error here although
// DbuToVrms reports none for such a level.
TEST(ConversionSteps, Deviation) {
    RunStepCases({
        {"VrmsToDeviation(1, 75, 12)", [] { return VrmsToDeviation(1, 75, 12); }, 24.3212,
         FourDecimals, false},
        {"VrmsToDeviation(1, 80, 12)", [] { return VrmsToDeviation(1, 80, 12); }, 25.9427,
         FourDecimals, false},
        {"VrmsToDeviation(0, 75, 12)", [] { return VrmsToDeviation(0, 75, 12); }, 0, Exact, false},
        {"VrmsToDeviation(-1, 75, 12)", [] { return VrmsToDeviation(-1, 75, 12); }, 0, Exact,
         false},
        {"VppToDeviation(1, 75, 12)", [] { return VppToDeviation(1, 75, 12); }, 8.5989,
         FourDecimals, false},
        {"VppToDeviation(-1, 75, 12)", [] { return VppToDeviation(-1, 75, 12); }, -8.5989,
         FourDecimals, false},
        {"VppToDeviation(0, 75, 12)", [] { return VppToDeviation(0, 75, 12); }, 0, Exact, false},
        // The RMS voltage of the smallest subnormal peak-to-peak voltage is zero.
        {"VppToDeviation(smallest subnormal)", [] { return VppToDeviation(Tiny, 75, 12); }, 0,
         Exact, true},
        {"DbuToDeviation(12, 75, 12)", [] { return DbuToDeviation(12, 75, 12); }, 75, Exact, false},
        {"DbuToDeviation(12, 80, 12)", [] { return DbuToDeviation(12, 80, 12); }, 80, Exact, false},
        {"DbuToDeviation(0, 75, 12): 0.775 V", [] { return DbuToDeviation(0, 75, 12); }, 18.8391,
         FourDecimals, false},
        {"DbuToDeviation(0, 80, 12): 0.775 V", [] { return DbuToDeviation(0, 80, 12); }, 20.0951,
         FourDecimals, false},
        {"DbuToDeviation(0.0001, 80, 12)", [] { return DbuToDeviation(0.0001, 80, 12); }, 20.0953,
         FourDecimals, false},
        {"DbuToDeviation(-6500, 75, 12)", [] { return DbuToDeviation(-6500, 75, 12); }, 0, Exact,
         true},
        {"DbmToDeviation(0, 50, 75, 12)", [] { return DbmToDeviation(0, 50, 75, 12); }, 5.4384,
         FourDecimals, false},
        {"DbmToDeviation(-6500, 50, 75, 12)", [] { return DbmToDeviation(-6500, 50, 75, 12); }, 0,
         Exact, true},
        {"DeviationToVrms(75, 75, 12)", [] { return DeviationToVrms(75, 75, 12); }, 3.0837,
         FourDecimals, false},
        {"DeviationToVrms(-75, 75, 12)", [] { return DeviationToVrms(-75, 75, 12); }, -3.0837,
         FourDecimals, false},
        {"DeviationToVrms(0, 75, 12)", [] { return DeviationToVrms(0, 75, 12); }, 0, Exact, true},
    });
}

// A voltage ratio takes 20 × log10 and a power ratio 10 × log10, so 6 dB in voltage and 3 dB in
// power both give 10^0.3 = 1.9953. At 3090 dB the gain would be 1E309, beyond a double.
TEST(ConversionSteps, Ratios) {
    RunStepCases({
        {"GainToDbVoltage(2)", [] { return GainToDbVoltage(2); }, 6.0206, FourDecimals, false},
        {"GainToDbPower(2)", [] { return GainToDbPower(2); }, 3.0103, FourDecimals, false},
        {"GainToDbVoltage(1)", [] { return GainToDbVoltage(1); }, 0, Exact, false},
        {"GainToDbPower(100)", [] { return GainToDbPower(100); }, 20, Exact, false},
        {"DbVoltageToGain(0)", [] { return DbVoltageToGain(0); }, 1, Exact, false},
        {"DbVoltageToGain(6)", [] { return DbVoltageToGain(6); }, 1.9953, FourDecimals, false},
        {"DbPowerToGain(3)", [] { return DbPowerToGain(3); }, 1.9953, FourDecimals, false},
        {"DbPowerToGain(-3)", [] { return DbPowerToGain(-3); }, 0.5012, FourDecimals, false},
        {"DbPowerToGain(3090) overflows", [] { return DbPowerToGain(3090); }, 0, Exact, true},
        {"GainToDbPower(0)", [] { return GainToDbPower(0); }, 0, Exact, true},
        {"GainToDbVoltage(-2)", [] { return GainToDbVoltage(-2); }, 0, Exact, true},
    });
}

// The logarithm refuses anything below 5.0E-324: the smallest subnormal double, but not the next.
TEST(ConversionSteps, LogarithmFloorIsBetweenTheTwoSmallestSubnormals) {
    ClearFlags();
    // The fallback is 0, so the flag on the next line is what proves the refusal.
    EXPECT_EQ(GainToDbPower(Tiny), 0);
    EXPECT_TRUE(ConvError);

    // The refusal above left ConvError set, and the success expected next could not be seen
    // through it.
    ClearFlags();
    EXPECT_NEAR(GainToDbPower(2 * Tiny), -3230.0519, FourDecimals);
    EXPECT_FALSE(ConvError);

    ClearFlags();
    // The floor applies to the logarithm's argument, not to the voltage. dBV passes the voltage on
    // unchanged and is refused, whereas VrmsToDbu accepts the same voltage because dividing by
    // 0.7746 lifts it to about 6.4E-324.
    EXPECT_EQ(VrmsToDbv(Tiny), 0);
    EXPECT_TRUE(ConvError);
}

// Near 1 the logarithm keeps the digits of u − 1 that a plain logarithm of u would round away.
TEST(ConversionSteps, NearOneLogarithmKeepsSmallDifferences) {
    // This is 1 + 2^-52, the smallest step above 1 that a double can hold.
    const double justAbove = std::nextafter(1.0, 2.0);
    ClearFlags();
    // The result is divided by the expected value to make the tolerance relative. The expected
    // level, 10 / ln 10 × 2^-52, is itself below 1E-15, so an absolute tolerance of that size
    // would accept a plain 0.
    EXPECT_NEAR(GainToDbPower(justAbove) / 9.643274665532871E-16, 1, 1E-15);
    EXPECT_NEAR(GainToDbVoltage(1.0 - 0.0625) / -0.5605744720048708, 1, 1E-15);
    EXPECT_NEAR(GainToDbVoltage(1.09) / 0.7485299588124733, 1, 1E-15);
    // One check covers the three calls above, since no step clears an error raised by an earlier
    // one.
    EXPECT_FALSE(ConvError);
}

// Every step sets ConvDone; only ConvertValue clears the flags, so a failure stays recorded.
TEST(ConversionSteps, FlagsAreOnlySetByTheSteps) {
    ClearFlags();
    // The return values are ignored in this test; only what the calls leave in the flags matters.
    GainToDbPower(0);
    EXPECT_TRUE(ConvError);
    EXPECT_TRUE(ConvDone);
    // This step succeeds, yet the earlier failure must still show. Chains depend on it: a later
    // step may turn a fallback into an ordinary-looking number, and the flag is then the only
    // trace.
    VrmsToVpp(1);
    EXPECT_TRUE(ConvError);
    EXPECT_TRUE(ConvDone);

    ClearFlags();
    // A negative RMS voltage gives a deviation of 0 as a regular result, so the step counts as
    // done and not as failed.
    VrmsToDeviation(-1, 75, 12);
    EXPECT_TRUE(ConvDone);
    EXPECT_FALSE(ConvError);
}

// --- The pair table ------------------------------------------------------------------------------

struct ChainCase {
    UnitIndex From;
    UnitIndex To;
    double X;
    // For a failing chain, this is the fallback of the failed step after the remaining steps have
    // worked on it, not necessarily the fallback itself.
    double Expected;
    double Tolerance;
    bool Fails;
};

// Two rows show how failures travel. 7000 dBu overflows as a voltage, falls back to 0 V, becomes 0
// W, and keeps the error. A peak of 9E307 V is 6.36E307 V RMS, which fits, but its square over 50
// ohms does not, so the dBm step returns -999. By contrast, -75 in UnitKhz75 becomes -3.0837 V,
// whose deviation in UnitKhz80 is 0 with no error.
TEST(ConvertValue, Chains) {
    const ChainCase cases[] = {
        {UnitVrms, UnitVpp, 1, 2.8284, FourDecimals, false},
        {UnitVrms, UnitVp, 1, 1.4142, FourDecimals, false},
        {UnitVrms, UnitDbm50, 1, 13.0103, FourDecimals, false},
        {UnitVrms, UnitDbm600, 1, 2.2185, FourDecimals, false},
        {UnitVrms, UnitDbu, 1, 2.2185, FourDecimals, false},
        {UnitVrms, UnitDbv, 1, 0, Exact, false},
        {UnitVrms, UnitW4, 1, 0.25, Exact, false},
        {UnitVrms, UnitW8, 1, 0.125, Exact, false},
        {UnitVrms, UnitW50, 1, 0.02, Exact, false},
        {UnitVrms, UnitW600, 1, 0.0017, FourDecimals, false},
        {UnitVrms, UnitKhz75, 1, 24.3212, FourDecimals, false},
        {UnitVrms, UnitKhz80, 1, 25.9427, FourDecimals, false},
        {UnitVp, UnitVrms, 1, 0.7071, FourDecimals, false},
        {UnitVp, UnitVpp, 1, 2, Exact, false},
        {UnitVp, UnitDbm50, 1, 10, 1E-14, false},
        {UnitVpp, UnitVrms, 1, 0.3536, FourDecimals, false},
        {UnitVpp, UnitVp, 1, 0.5, Exact, false},
        {UnitDbm50, UnitDbm600, 0, -10.7918, FourDecimals, false},
        {UnitDbm600, UnitDbm50, 0, 10.7918, FourDecimals, false},
        {UnitDbm50, UnitW4, 0, 0.001, Exact, false},
        {UnitDbm50, UnitW600, 30, 1, Exact, false},
        {UnitDbm600, UnitW8, 30, 1, Exact, false},
        {UnitW4, UnitDbm50, 1, 19.0309, FourDecimals, false},
        {UnitDbm50, UnitW4, 19.0309, 0.08, FourDecimals, false},
        {UnitW4, UnitW8, 1, 0.5, Exact, false},
        // √8 is rounded to a double between the two steps.
        {UnitW8, UnitW4, 1, 2, 1E-15, false},
        {UnitW50, UnitDbm50, 1, 30, 1E-14, false},
        {UnitDbu, UnitKhz75, 12, 75, Exact, false},
        {UnitDbu, UnitKhz80, 12, 80, Exact, false},
        {UnitKhz75, UnitDbu, 75, 12, 1E-14, false},
        {UnitKhz75, UnitDbm50, 75, 22.7918, FourDecimals, false},
        {UnitKhz80, UnitVrms, 80, 3.0837, FourDecimals, false},
        {UnitKhz75, UnitKhz80, 75, 80, 1E-13, false},
        {UnitKhz80, UnitKhz75, 80, 75, 1E-13, false},
        {UnitKhz75, UnitKhz80, -75, 0, Exact, false},
        {UnitDbu, UnitKhz75, 0, 18.8391, FourDecimals, false},
        {UnitDbv, UnitKhz75, 0, 24.3212, FourDecimals, false},
        {UnitVrms, UnitKhz75, -1, 0, Exact, false},
        {UnitVpp, UnitKhz75, -1, -8.5989, FourDecimals, false},
        {UnitVp, UnitKhz75, -1, -17.1977, FourDecimals, false},
        {UnitW4, UnitKhz75, 0, 0, Exact, false},
        {UnitW4, UnitKhz75, -1, 0, Exact, true},
        {UnitDbv, UnitVp, 0, 1.4142, FourDecimals, false},
        {UnitDbv, UnitVpp, 0, 2.8284, FourDecimals, false},
        {UnitDbVoltage, UnitGain, 6, 1.9953, FourDecimals, false},
        {UnitDbPower, UnitGain, 3, 1.9953, FourDecimals, false},
        {UnitGain, UnitDbVoltage, 2, 6.0206, FourDecimals, false},
        {UnitGain, UnitDbPower, 2, 3.0103, FourDecimals, false},
        // Failures, with the value that the rest of the chain makes of the fallback.
        {UnitKhz75, UnitVrms, 0, 0, Exact, true},
        {UnitKhz75, UnitDbm50, 0, -999, Exact, true},
        {UnitKhz75, UnitDbu, 0, 0, Exact, true},
        {UnitKhz80, UnitKhz75, 0, 0, Exact, true},
        {UnitVrms, UnitDbm50, 0, -999, Exact, true},
        {UnitVrms, UnitDbu, 0, 0, Exact, true},
        {UnitVrms, UnitDbu, -1, 0, Exact, true},
        {UnitVrms, UnitDbm600, -1, 2.2185, FourDecimals, false},
        {UnitW8, UnitDbm50, 0, -999, Exact, true},
        {UnitW8, UnitDbv, 0, 0, Exact, true},
        {UnitW50, UnitVrms, -1, 0, Exact, true},
        {UnitGain, UnitDbVoltage, 0, 0, Exact, true},
        {UnitGain, UnitDbPower, 0, 0, Exact, true},
        {UnitVp, UnitDbm50, 9E307, -999, Exact, true},
        {UnitVp, UnitVrms, 9E307, 6.363961030678928E307, 1E292, false},
        {UnitDbu, UnitW4, 7000, 0, Exact, true},
    };
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.From << " -> " << c.To << " of " << c.X);
        // No ClearFlags is needed in this loop, because ConvertValue resets both flags before it
        // converts.
        const double result = ConvertValue(c.From, c.To, c.X);
        ExpectValue(result, c.Expected, c.Tolerance);
        EXPECT_TRUE(ConvDone);
        EXPECT_EQ(ConvError, c.Fails);
    }
}

// 0 dBu is an ordinary level (0.775 V): its deviation lies between those of its neighbours.
TEST(ConvertValue, ZeroDbuHasTheDeviationOfItsVoltage) {
    for (const UnitIndex to : {UnitKhz75, UnitKhz80}) {
        SCOPED_TRACE(to);
        // A change of 0.0001 dB moves the deviation by about 0.0002, far more than rounding could,
        // so the strict comparisons below are stable.
        const double below = ConvertValue(UnitDbu, to, -0.0001);
        const double zero = ConvertValue(UnitDbu, to, 0);
        // Read before the next call, which would clear the flag and report on its own conversion
        // instead.
        EXPECT_FALSE(ConvError);
        const double above = ConvertValue(UnitDbu, to, 0.0001);
        EXPECT_LT(below, zero);
        EXPECT_LT(zero, above);
        // The direct pair must agree with going through the voltage by hand. 1E-14 is under three
        // units in the last place near 19 or 20, enough for the rounding of the voltage to a
        // double.
        EXPECT_NEAR(zero, ConvertValue(UnitVrms, to, DbuToVrms(0)), 1E-14);
    }
}

TEST(ConvertValue, OneVoltRmsInDbuToFifteenDigits) {
    // Ample room: a sign, 15 digits, a point, an exponent such as e-308 and the terminator take 23
    // characters.
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", ConvertValue(UnitVrms, UnitDbu, 1));
    EXPECT_STREQ(text, "2.21848749616356");
}

// Units 0 to 12 convert among themselves, 15 and 16 into 17 and back; nothing else converts.
TEST(ConvertValue, WhichPairsHaveAChain) {
    // Expects indexes from 0 to UnitCount - 1, as the loops supply: the upper-bound test alone
    // would also accept negative ones.
    auto hasChain = [](UnitIndex from, UnitIndex to) {
        if (from == to) {
            return false;
        }
        if (from <= UnitKhz80 && to <= UnitKhz80) {
            return true;
        }
        // The two dB ratios reach each other only by way of the gain, and the table does not join
        // those steps: 15 into 16 has no chain. The two dBuV units match neither condition.
        return (to == UnitGain && (from == UnitDbVoltage || from == UnitDbPower)) ||
               (from == UnitGain && (to == UnitDbVoltage || to == UnitDbPower));
    };
    for (UnitIndex from = 0; from < UnitCount; ++from) {
        for (UnitIndex to = 0; to < UnitCount; ++to) {
            if (from == to) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << from << " -> " << to);
            // Both flags start at the opposite of what is expected, so the checks pass only if
            // ConvertValue really writes them. For a pair with a chain ConvDone starts false, for
            // one without it starts true.
            ConvError = true;
            ConvDone = !hasChain(from, to);
            // The value 2 suits every chain: it is positive, so no logarithm or root refuses it,
            // and as a level it stays far from overflow. An error here would therefore come from
            // the pair and not from the value.
            const double result = ConvertValue(from, to, 2);
            EXPECT_EQ(ConvDone, hasChain(from, to));
            EXPECT_FALSE(ConvError);
            // The value is checked only for pairs without a chain; the numbers of the others are
            // covered by the table in Chains.
            if (!hasChain(from, to)) {
                EXPECT_EQ(result, 0);
            }
        }
    }
}

TEST(ConvertValue, EqualIndexesPassTheValueThrough) {
    // Equality counts before validity: -1, 18 and INT_MIN are no units, yet each passes the value
    // through to itself. The two dBuV units are included because this is the one conversion they
    // have.
    const UnitIndex indexes[] = {UnitVrms, UnitDbuv50, UnitDbuv75, UnitGain, -1, 18, INT_MIN};
    const double values[] = {0, -3.5, 1E300, -Tiny, Inf, -Inf};
    for (const UnitIndex index : indexes) {
        for (const double x : values) {
            SCOPED_TRACE(testing::Message() << index << " of " << x);
            ConvError = true;
            ConvDone = false;
            EXPECT_EQ(ConvertValue(index, index, x), x);
            EXPECT_TRUE(ConvDone);
            EXPECT_FALSE(ConvError);
        }
    }
    // Checked apart from the loop because not-a-number is unequal to itself, so EXPECT_EQ would
    // fail even on a correct result.
    EXPECT_TRUE(std::isnan(ConvertValue(UnitDbu, UnitDbu, NaN)));
    EXPECT_TRUE(ConvDone);
}

TEST(ConvertValue, IndexesOutsideTheCatalogueConvertNothing) {
    // The bad index stands on the left, on the right and on both sides. No pair has equal members,
    // which would pass the value through. The extreme values would overflow an int if they were
    // combined into a table position before the range check.
    const std::pair<UnitIndex, UnitIndex> pairs[] = {
        {-1, UnitVrms}, {UnitVrms, -1}, {18, UnitVpp},      {UnitGain, 18},
        {-1, 18},       {INT_MIN, 0},   {UnitDbu, INT_MAX}, {INT_MAX, INT_MIN},
    };
    for (const auto& [from, to] : pairs) {
        SCOPED_TRACE(testing::Message() << from << " -> " << to);
        // Both flags start true, so an early return that left them alone would be caught.
        ConvError = true;
        ConvDone = true;
        EXPECT_EQ(ConvertValue(from, to, 1), 0);
        EXPECT_FALSE(ConvDone);
        EXPECT_FALSE(ConvError);
    }
}

TEST(ConvertValue, ClearsTheFlagsOfThePreviousConversion) {
    ConvertValue(UnitVrms, UnitDbu, 0);
    // Fatal, because without a recorded error the next conversion would have nothing to clear and
    // the rest would prove nothing.
    ASSERT_TRUE(ConvError);
    ConvertValue(UnitVrms, UnitDbu, 1);
    EXPECT_FALSE(ConvError);
    EXPECT_TRUE(ConvDone);
    // A pair without a chain must also withdraw the ConvDone left by the success before it, or a
    // caller would take the returned 0 for a result.
    ConvertValue(UnitVrms, UnitDbuv50, 1);
    EXPECT_FALSE(ConvDone);
}

// Values that the panel never produces still come back as a number with the flags set: never a
// crash, an exception or an infinity, and not-a-number always as a failure.
TEST(ConvertValue, ValuesThatAreNotOrdinaryNumbers) {
    const double values[] = {Inf, -Inf, NaN, -NaN, Largest, -Largest, Tiny, -Tiny, -0.0};
    for (UnitIndex from = 0; from < UnitCount; ++from) {
        for (UnitIndex to = 0; to < UnitCount; ++to) {
            // Equal pairs hand infinities and not-a-number straight through, which would rightly
            // fail the finiteness check below.
            if (from == to) {
                continue;
            }
            for (const double x : values) {
                SCOPED_TRACE(testing::Message() << from << " -> " << to << " of " << x);
                double result = 0;
                EXPECT_NO_THROW(result = ConvertValue(from, to, x));
                EXPECT_TRUE(std::isfinite(result));
                // A pair without a chain never looks at the value: it returns 0 with ConvDone
                // false and no error. The failure is therefore required only where a conversion
                // took place.
                if (std::isnan(x) && ConvDone) {
                    EXPECT_TRUE(ConvError);
                }
            }
        }
    }
}

} // namespace
