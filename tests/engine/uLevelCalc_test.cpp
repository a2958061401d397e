// SPDX-License-Identifier: MIT
// The level calculator's rules, a table of cases each: how unit texts read, what is kept between
// two units, when an impedance is needed, exact zeros, failures, waveforms, gains and sums.
#include "engine/uLevelCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using uLevelCalc::Key;
using uLevelCalc::PairProblem;
using uLevelCalc::Settings;
using uLevelCalc::UnitProblem;

// Reads a unit that is expected to be valid, with the default number format. A problem is recorded
// with the text, but the value is still returned and the test goes on, because the ASSERT macros
// of GoogleTest work only in functions that return void.
uLevelCalc::Unit Read(std::string_view text) {
    const auto reading = uLevelCalc::ReadUnit(text, {});
    EXPECT_EQ(reading.Problem, UnitProblem::None) << text;
    return reading.Value;
}

// Takes a conversion from unit texts through Prepare to its result, and records a failure if the
// pair is not convertible. Cases that are meant to have a pair problem call Prepare themselves.
uLevelCalc::Result Convert(std::string_view from, std::string_view to, double x,
                           const Settings& settings = {}) {
    const auto pair = uLevelCalc::Prepare(Read(from), Read(to), settings);
    EXPECT_EQ(pair.Problem, PairProblem::None) << from << " -> " << to;
    return uLevelCalc::Convert(pair, x);
}

// A text and the fields it should read as. An empty Impedance means that none was given, and Level
// and Deviation are 0 for kinds that do not use them.
struct ReadCase {
    std::string Text;
    Key Kind;
    std::optional<double> Impedance;
    double Level;
    double Deviation;
};

// Covers three spellings: a key in either case with parameters after @, a key with its number
// attached, and a bare number that stands for a key. An attached number can bring more than it
// shows: khz80 also carries the level 12, and the number 3 carries 50 ohms.
TEST(LevelCalcUnits, KeysParametersAndTheWindowsKeys) {
    const std::vector<ReadCase> cases = {
        {"vrms", Key::Vrms, {}, 0, 0},
        {"DBUV", Key::Dbuv, {}, 0, 0},
        {"dbm@75", Key::Dbm, 75, 0, 0},
        {"W@8", Key::W, 8, 0, 0},
        {"vrms@600", Key::Vrms, 600, 0, 0},
        {"dbuv@50", Key::Dbuv, 50, 0, 0},
        {"dbfs@18", Key::Dbfs, {}, 18, 0},
        {"dbfs@-2.5", Key::Dbfs, {}, -2.5, 0},
        {"khz@40/6", Key::Khz, {}, 6, 40},
        {"mw@1e3", Key::Mw, 1000, 0, 0},
        // the window's keys and numbers keep their meaning
        {"w8", Key::W, 8, 0, 0},
        {"dbm50", Key::Dbm, 50, 0, 0},
        {"dbuv75", Key::Dbuv, 75, 0, 0},
        {"khz80", Key::Khz, {}, 12, 80},
        {"khz75", Key::Khz, {}, 12, 75},
        {"5@600", Key::Dbu, 600, 0, 0},
        {"3", Key::Dbm, 50, 0, 0},
        {"12", Key::Khz, {}, 12, 80},
    };
    for (const auto& c : cases) {
        const auto reading = uLevelCalc::ReadUnit(c.Text, {});
        // Stops the test at the first text that does not read, since the fields compared below
        // would mean nothing. The numbers are compared exactly, which holds because each value in
        // the table has an exact double.
        ASSERT_EQ(reading.Problem, UnitProblem::None) << c.Text;
        EXPECT_EQ(reading.Value.Kind, c.Kind) << c.Text;
        EXPECT_EQ(reading.Value.Impedance, c.Impedance) << c.Text;
        EXPECT_EQ(reading.Value.Level, c.Level) << c.Text;
        EXPECT_EQ(reading.Value.Deviation, c.Deviation) << c.Text;
    }
}

// A parameter left out and one that is empty or malformed are told apart: dbfs is MissingLevel but
// dbfs@ is BadLevel, and khz@75 is MissingReference while khz@75/ is BadLevel. A key that already
// contains its number, such as w8, takes no parameter after it.
TEST(LevelCalcUnits, BadParametersSayWhich) {
    const std::vector<std::pair<std::string, UnitProblem>> cases = {
        {"dbm@0", UnitProblem::BadImpedance},
        {"dbm@-50", UnitProblem::BadImpedance},
        {"dbm@abc", UnitProblem::BadImpedance},
        {"dbm@", UnitProblem::BadImpedance},
        {"dbm@1,5", UnitProblem::BadImpedance},
        {"dbm@50@75", UnitProblem::TwoParameters},
        {"dbfs", UnitProblem::MissingLevel},
        {"dbfs@", UnitProblem::BadLevel},
        {"khz", UnitProblem::MissingReference},
        {"khz@75", UnitProblem::MissingReference},
        {"khz@75/", UnitProblem::BadLevel},
        {"khz@0/12", UnitProblem::BadDeviation},
        {"khz@-75/12", UnitProblem::BadDeviation},
        {"w8@4", UnitProblem::ImpedanceInKey},
        {"khz75@80/12", UnitProblem::ImpedanceInKey},
        {"gain", UnitProblem::Ratio},
        {"16", UnitProblem::Ratio},
        {"dbvoltage@50", UnitProblem::Ratio},
        {"volts", UnitProblem::Unknown},
        {"18", UnitProblem::Unknown},
        {"", UnitProblem::Unknown},
    };
    for (const auto& [text, problem] : cases) {
        EXPECT_EQ(uLevelCalc::ReadUnit(text, {}).Problem, problem) << text;
    }
    // With a regional comma the parameters read as the values do.
    numtext::NumberFormat comma;
    comma.DecimalSeparator = U',';
    EXPECT_EQ(uLevelCalc::ReadUnit("dbfs@-2,5", comma).Value.Level, -2.5);
    // The decimal separator of the format replaces the point instead of joining it. -2.5 is
    // refused under a comma, just as dbm@1,5 is refused under the default format.
    EXPECT_EQ(uLevelCalc::ReadUnit("dbfs@-2.5", comma).Problem, UnitProblem::BadLevel);
}

// One conversion with its expected value; the settings are the defaults unless a case gives its
// own.
struct ConversionCase {
    std::string From;
    std::string To;
    double X;
    double Expected;
    Settings With = {};
};

// The tolerance is relative, 2^-52 of the expected value, which is between one and two units in
// the last place: for 120 it is 1.875 of them. An expected 0 makes the tolerance 0 as well, so
// such a case passes only when the result is exactly zero.
void ExpectConversions(const std::vector<ConversionCase>& cases) {
    for (const auto& c : cases) {
        const auto result = Convert(c.From, c.To, c.X, c.With);
        EXPECT_FALSE(result.Failed) << c.X << " " << c.From << " -> " << c.To;
        // Within a unit of the last place; an exact zero exactly.
        EXPECT_NEAR(result.Value, c.Expected, std::fabs(c.Expected) * 0x1p-52)
            << c.X << " " << c.From << " -> " << c.To;
    }
}

// Between two voltages the voltage is kept, between two powers the power, whatever the
// impedances; across, P = Vrms² / Z.
TEST(LevelCalcConvert, KeepsTheQuantityAndCrossesThroughTheOneImpedance) {
    // Impedances differ freely between two units of the same quantity: 0 dBm in 50 ohms stays 0
    // dBm in 600. Across, 1 W in 4 ohms is the root of 1 * 4, or 2 V, and 1 V across 50 ohms is 1
    // / 50 = 0.02 W. For the two khz scales, 40 stands for 6 dBu on the first, 6 dB below the 80
    // of the second, which gives about 40.09.
    ExpectConversions({
        {"w@8", "dbm", 100, 50},
        {"w8", "dbm", 100, 50},
        {"w@4", "w@8", 1, 1},
        {"dbm@50", "dbm@600", 0, 0},
        {"vrms", "dbuv50", 1, 120},
        {"dbuv50", "dbuv75", 5, 5},
        {"vrms", "dbmv", 1, 60},
        {"w", "mw", 1, 1000},
        {"dbw", "dbm", 0, 30},
        {"w@4", "vrms", 1, 2},
        {"vrms@50", "w", 1, 0.02},
        {"vrms", "w@8", -1, 0.125},
        {"w@50", "dbm", 1, 30},
        {"dbm@50", "w@50", 30, 1},
        {"vrms", "vpp", 1, 2 * std::sqrt(2.0)},
        {"vp", "vrms", 1, 1 / std::sqrt(2.0)},
        {"dbu", "khz75", 12, 75},
        {"dbu", "khz@40/6", 6, 40},
        {"khz@40/6", "khz@80/12", 40, 80 / std::pow(10.0, 6.0 / 20)},
        {"dbu", "dbfs@18", 18, 0},
        {"dbfs@24", "dbu", 0, 24},
    });
    // An impedance in the settings does not disturb a pair that has no use for it: 10 dBmV stays
    // 10. Where it is needed, 1.5² / 75 gives 0.03 W.
    Settings z75;
    z75.Impedance = 75;
    ExpectConversions({
        {"dbmv", "dbmv", 10, 10, z75},
        {"vrms", "w", 1.5, 0.03, z75},
    });
}

// Levels whose exact value is 0 are written 0, not the last bits of two logarithms.
TEST(LevelCalcConvert, ExactZerosAreZero) {
    // The gain takes part in the cancelling too: 0 dBW is 30 dBm, and a loss of 30 dB brings it to
    // exactly 0. In the first case below, 1 mW in 600 ohms is the square root of 0.6 V, which is 0
    // dBu.
    Settings loss;
    loss.GainDb = -30;
    ExpectConversions({
        {"dbm@600", "dbu", 0, 0},
        {"dbfs@18", "dbu", -18, 0},
        {"dbm", "dbw", 30, 0},
        {"dbu", "dbm@600", 0, 0},
        {"vrms", "dbv", 1, 0},
        {"w@8", "dbw", 1, 0},
        {"dbw", "dbm", 0, 0, loss},
    });
}

TEST(LevelCalcConvert, FailuresAsInTheWindow) {
    struct Case {
        std::string From;
        std::string To;
        double X;
    };
    const std::vector<Case> cases = {
        {"w@50", "vrms", -1},    // the voltage of a negative power
        {"w", "dbm", 0},         // the level of no power
        {"w", "dbw", -1},        // of a negative one
        {"vrms", "dbv", 0},      // the level of no voltage
        {"vpp", "dbu", -1},      // of a negative one
        {"vrms", "dbuv", -2},    // of a negative one
        {"dbu", "vrms", 7000},   // beyond the double range
        {"dbm", "mw", 3100},     // beyond the double range
        {"vrms", "dbfs@18", 0},  // the level of no voltage
        {"khz@75/12", "dbu", 0}, // no deviation, no level
        {"dbm", "dbm", 1.7e308}, // a gain takes it beyond the double range
    };
    // Only the last case, the one with a value above 1e300, gets this gain: 1.7e308 + 1e308 passes
    // the largest double, about 1.8e308. The other two range cases overflow by themselves, as 7000
    // dBu is near 10^350 V and 3100 dBm is 10^310 mW.
    Settings gain;
    gain.GainDb = 1e308;
    for (const auto& c : cases) {
        const auto pair =
            uLevelCalc::Prepare(Read(c.From), Read(c.To), c.X > 1e300 ? gain : Settings{});
        // A pair with a problem makes Convert fail as well, and the problem is not looked at here.
        // A case added to the table must therefore form a valid pair, with an impedance if it
        // crosses between voltage and power, or it would pass for the wrong reason.
        EXPECT_TRUE(uLevelCalc::Convert(pair, c.X).Failed)
            << c.X << " " << c.From << " -> " << c.To;
    }
    // Not failures: a negative power stays a power, a negative voltage a voltage, and a level far
    // below the smallest double comes out as the level it is.
    ExpectConversions({
        {"w", "mw", -1, -1000},
        {"vrms", "vp@50", -1, -std::sqrt(2.0)},
        {"vrms", "dbm@50", -1, Convert("vrms", "dbm@50", 1).Value},
        {"vrms", "w@8", 0, 0},
        {"dbu", "vrms", -7000, 0},
        {"vrms", "dbv", 1e-300, -6000},
    });
}

TEST(LevelCalcConvert, WaveformsCrestsAndGains) {
    const auto with = [](uLevelCalc::Waveform shape) {
        Settings settings;
        settings.Shape = shape;
        return settings;
    };
    // With the waveform left at its default, this crest factor must still win: 1 V RMS becomes 2 *
    // 3 = 6 V peak to peak, not the 2.83 V of a sine.
    Settings crest;
    crest.Crest = 3;
    Settings loss;
    loss.GainDb = -20;
    // Joins a gain with a crossing: 30 dBm is 1 W, the loss of 20 dB leaves 0.01 W, and across 50
    // ohms that is the square root of 0.5 V.
    Settings pad;
    pad.GainDb = -20;
    pad.Impedance = 50;
    ExpectConversions({
        {"vrms", "vp", 1, 1, with(uLevelCalc::Waveform::Square)},
        {"vrms", "vpp", 1, 2, with(uLevelCalc::Waveform::Square)},
        {"vrms", "vp", 1, std::sqrt(3.0), with(uLevelCalc::Waveform::Triangle)},
        {"vp", "vrms", std::sqrt(3.0), 1, with(uLevelCalc::Waveform::Triangle)},
        {"vrms", "vpp", 1, 6, crest},
        {"vpp", "vp", 6, 3, crest},
        // dBFS and deviation follow the RMS voltage whatever the waveform
        {"dbfs@18", "dbu", -6, 12, crest},
        {"vrms", "dbv", 1, 0, crest},
        {"dbm", "dbm", 0, -20, loss},
        {"vrms", "vrms", 1, 0.1, loss},
        {"w", "w", 1, 0.01, loss},
        {"dbm", "vrms", 30, std::sqrt(0.5), pad},
    });
}

TEST(LevelCalcPair, AVoltageAndAPowerNeedOneImpedance) {
    struct Case {
        std::string From;
        std::string To;
        std::optional<double> Impedance;
        PairProblem Problem;
    };
    // An impedance is demanded only between a voltage and a power. One in the settings that
    // differs from a unit's own is refused even for w@8 to w@4, which needs none, while an equal
    // one is accepted, as with 8 ohms for w@8 to vrms.
    const std::vector<Case> cases = {
        {"vrms", "dbm", {}, PairProblem::NeedsImpedance},
        {"dbfs@18", "w", {}, PairProblem::NeedsImpedance},
        {"w@8", "dbuv@50", {}, PairProblem::ImpedancesDiffer},
        {"dbm50", "dbuv75", {}, PairProblem::ImpedancesDiffer},
        {"w@8", "dbm", 50, PairProblem::SettingsImpedance},
        {"w@8", "w@4", 50, PairProblem::SettingsImpedance},
        {"w@8", "vrms@8", {}, PairProblem::None},
        {"w@8", "vrms", 8, PairProblem::None},
        {"w@8", "w@4", {}, PairProblem::None},
        {"dbu", "khz@75/12", {}, PairProblem::None},
        {"vrms", "dbm", 600, PairProblem::None},
    };
    for (const auto& c : cases) {
        Settings settings;
        settings.Impedance = c.Impedance;
        const auto pair = uLevelCalc::Prepare(Read(c.From), Read(c.To), settings);
        EXPECT_EQ(pair.Problem, c.Problem) << c.From << " -> " << c.To;
        // A pair with a problem can still be passed to Convert, which has to report failure
        // instead of a number. The value 1 is positive and in range for each pair here, so only
        // the pair itself can make it fail.
        EXPECT_EQ(uLevelCalc::Convert(pair, 1).Failed, c.Problem != PairProblem::None);
    }
}

// Two equal values rise by 3.01 dB when their powers add and by 6.02 dB when they are coherent,
// whether given in dbm or dbu: two coherent milliwatts make (1 + 1)² = 4 mW.
TEST(LevelCalcSum, PowersAddUnlessCoherent) {
    struct Case {
        std::string From;
        std::string To;
        std::vector<double> Values;
        bool Coherent;
        double Expected;
    };
    // The later cases test the range and the exact zero. Ten times -10 dBW is 1 W and must come
    // out as exactly 0 dBW, though 0.1 has no exact double. Two values of 1000 dBm add to 2e100
    // mW, and -1e6 dBm, too small for a double, must vanish beside 0 dBm without a failure.
    const std::vector<Case> cases = {
        {"dbm", "dbm", {0, 0}, false, 3.010299956639812},
        {"dbu", "dbu", {0, 0}, true, 6.020599913279624},
        {"dbu", "dbu", {0, 0}, false, 3.010299956639812},
        {"dbm", "dbm", {0, 0}, true, 6.020599913279624},
        {"w", "w", {1, 2, 3}, false, 6},
        {"w", "w", {1, 4}, true, 9},
        {"vrms", "vrms", {3, 4}, false, 5},
        {"vrms", "vrms", {3, -1}, true, 2},
        {"w", "dbw", {0.5, 0.5}, false, 0},
        {"dbw", "dbw", {-10, -10, -10, -10, -10, -10, -10, -10, -10, -10}, false, 0},
        {"dbm", "mw", {1000, 1000}, false, 2e100},
        {"dbm", "dbm", {-1e6, 0}, false, 0},
    };
    for (const auto& c : cases) {
        // The default settings are enough because each row stays within one quantity; a row from a
        // voltage to a power would need an impedance here.
        const auto pair = uLevelCalc::Prepare(Read(c.From), Read(c.To), {});
        const auto result = uLevelCalc::Sum(pair, c.Values, c.Coherent);
        EXPECT_FALSE(result.Failed) << c.From << " -> " << c.To;
        EXPECT_NEAR(result.Value, c.Expected, std::fabs(c.Expected) * 0x1p-52)
            << c.From << " -> " << c.To << (c.Coherent ? " coherent" : "");
        if (c.Expected == 0) {
            EXPECT_EQ(result.Value, 0) << c.From << " -> " << c.To;
        }
    }
    // In-phase voltages that cancel have no level; an in-phase negative power has no voltage.
    const auto dbv = uLevelCalc::Prepare(Read("vrms"), Read("dbv"), {});
    // The same two values serve as voltages and as powers, and the outcome depends on the unit and
    // on coherence.
    const std::vector<double> cancelling = {1, -1};
    EXPECT_TRUE(uLevelCalc::Sum(dbv, cancelling, true).Failed);
    const auto watts = uLevelCalc::Prepare(Read("w"), Read("w"), {});
    EXPECT_TRUE(uLevelCalc::Sum(watts, cancelling, true).Failed);
    // Without coherence no root is taken, so 1 W and -1 W add to 0 W. Zero is a valid result for a
    // linear unit, and only a level would have to fail on it.
    EXPECT_EQ(uLevelCalc::Sum(watts, cancelling, false).Value, 0);
}

} // namespace
