// SPDX-License-Identifier: MIT
// Tests of voltaris-cli through RunCli: argument lists against the exact standard output, standard
// error and exit code, for conversions, tables, lists, JSON, the regional separator and bad input.
#include "Cli.h"
#include "CliRun.h"

#include "voltaris_version.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {

using cli_test::ArabicSeparator;
using cli_test::Args;
using cli_test::Comma;
using cli_test::Joined;
using cli_test::Lines;
using cli_test::Outcome;
using cli_test::RunWith;
using cli_test::Usage;
using cli_test::ValidKeys;

// Unlike a row that derives its error text from the code, this one spells out standard output,
// standard error and exit code, which lets a failed step and a success stand in the same list.
struct Case {
    Args Arguments;
    std::string Out;
    std::string Err;
    int Code;
};

// Compares whole outputs, final newline included, and carries on after a mismatch. The joined
// arguments name the row, since the failures of all rows come from the same three lines.
void ExpectCases(const std::vector<Case>& cases, cli::RegionalFormatReader regional = Comma) {
    for (const auto& c : cases) {
        const auto run = RunWith(c.Arguments, regional);
        EXPECT_EQ(run.Out, c.Out) << Joined(c.Arguments);
        EXPECT_EQ(run.Err, c.Err) << Joined(c.Arguments);
        EXPECT_EQ(run.Code, c.Code) << Joined(c.Arguments);
    }
}

// These two texts go with exit codes 3 and 4: a step that failed in an existing conversion, and a
// pair that has none.
constexpr std::string_view StepFailed = "Valeur convertie (avec erreur)\n";
constexpr std::string_view NotConverted = "Valeur non convertie\n";

TEST(CliConversion, WritesOneResultWithTheExitCodeOfTheOutcome) {
    // std::string has no implicit conversion from a string_view, so both texts are turned into
    // strings once for the rows below.
    const std::string failed(StepFailed);
    const std::string none(NotConverted);
    // 1 V against 0.7746 V is 2.218 dBu. A negative voltage can go either way: towards dbm50 it is
    // squared, so -1 V gives the same 20 mW and 13.01 dBm as 1 V, while towards dbu its own
    // logarithm is needed and the step fails. Indexes accept leading zeros, and a repeated
    // --decimals keeps the last one given.
    ExpectCases({
        {{"1", "vrms", "dbu"}, "2.21848749616356\n", "", 0},
        // keys in any letter case, or indexes
        {{"1", "VRMS", "DbU"}, "2.21848749616356\n", "", 0},
        {{"1", "0", "5"}, "2.21848749616356\n", "", 0},
        {{"1", "00", "05"}, "2.21848749616356\n", "", 0},
        {{"1", "vrms", "dbm50"}, "13.0102999566398\n", "", 0},
        {{"1", "vrms", "vp"}, "1.4142135623731\n", "", 0},
        {{"1", "vrms", "w600"}, "0.00166666666666667\n", "", 0},
        {{"30", "dbm50", "w8"}, "1\n", "", 0},
        {{"20", "dbvoltage", "gain"}, "10\n", "", 0},
        {{"1E3", "vrms", "vrms"}, "1000\n", "", 0},
        {{" 2.5 ", "17", "gain"}, "2.5\n", "", 0},
        // a negative value is the value, before or after "--"
        {{"-2", "vrms", "vp"}, "-2.82842712474619\n", "", 0},
        {{"--", "-2", "vrms", "vp"}, "-2.82842712474619\n", "", 0},
        {{"-1", "vrms", "dbm50"}, "13.0102999566398\n", "", 0},
        {{"-.5", "vrms", "vrms"}, "-0.5\n", "", 0},
        {{"-1e-5", "vrms", "vrms"}, "-1E-5\n", "", 0},
        // options before, between and after the positional arguments
        {{"--decimals", "4", "1", "vrms", "dbu"}, "2.2185\n", "", 0},
        {{"1", "vrms", "--decimals", "4", "dbu"}, "2.2185\n", "", 0},
        {{"1", "vrms", "dbu", "--decimals", "4"}, "2.2185\n", "", 0},
        {{"1", "vrms", "dbu", "--decimals=2"}, "2.22\n", "", 0},
        {{"--decimals", "2", "--decimals", "3", "1", "vrms", "dbu"}, "2.218\n", "", 0},
        // a failed step and a pair without a conversion write "-.--" whatever the decimals
        {{"0", "vrms", "dbm50"}, "-.--\n", failed, 3},
        {{"-1", "vrms", "dbu"}, "-.--\n", failed, 3},
        {{"0", "gain", "dbpower"}, "-.--\n", failed, 3},
        {{"--decimals", "3", "0", "vrms", "dbm50"}, "-.--\n", failed, 3},
        // the window converts nothing with dBµV: the calculator does, where no impedance is needed
        {{"1", "dbuv50", "vrms"}, "1.12201845430196E-6\n", "", 0},
        {{"1", "vrms", "dbuv75"}, "120\n", "", 0},
        {{"0", "vrms", "dbuv75"}, "-.--\n", failed, 3},
        {{"1", "gain", "vrms"}, "-.--\n", none, 4},
        {{"1", "dbvoltage", "dbpower"}, "-.--\n", none, 4},
        {{"--decimals", "2", "1", "vrms", "gain"}, "-.--\n", none, 4},
    });
}

// 0 is the general text as in the window; 1 to 18 the fixed text; the padded exponent of a large
// number shows that the decimals reach the fixed text unchanged.
TEST(CliConversion, DecimalsFrom0To18) {
    // The digits stop at the fifteen significant ones of the general text and zeros follow: 18
    // decimals give 2.218487496163560000. A half rounds away from zero, 0.125 becoming 0.13. 1e15
    // is written with an exponent even in fixed text; 4 decimals pad that exponent to four digits,
    // 1E0015, and 6 leave it as 1E15.
    ExpectCases({
        {{"--decimals", "0", "1", "vrms", "dbu"}, "2.21848749616356\n", "", 0},
        {{"--decimals", "1", "1", "vrms", "dbu"}, "2.2\n", "", 0},
        {{"--decimals", "15", "1", "vrms", "dbu"}, "2.218487496163560\n", "", 0},
        {{"--decimals", "18", "1", "vrms", "dbu"}, "2.218487496163560000\n", "", 0},
        {{"--decimals", "18", "0.125", "vrms", "vrms"}, "0.125000000000000000\n", "", 0},
        {{"--decimals", "2", "0.125", "vrms", "vrms"}, "0.13\n", "", 0},
        {{"--decimals", "4", "1e15", "vrms", "vrms"}, "1E0015\n", "", 0},
        {{"--decimals", "6", "1e15", "vrms", "vrms"}, "1E15\n", "", 0},
    });
}

// Uses the Comma reader, the default of ExpectCases, so the result does not depend on the settings
// of the machine.
TEST(CliConversion, LocaleReadsAndWritesTheRegionalSeparator) {
    // In the second row --locale comes last and still decides how the first argument is read, so a
    // number cannot be judged before the whole command line has been gone through. "-.--" keeps
    // its point too, being a fixed text and not a number.
    ExpectCases({
        {{"--locale", "1,5", "vrms", "vrms"}, "1,5\n", "", 0},
        {{"1,5", "vrms", "vrms", "--locale"}, "1,5\n", "", 0},
        {{"--locale", "-1,5", "vrms", "vrms"}, "-1,5\n", "", 0},
        {{"--locale", "--decimals", "4", "1", "vrms", "dbu"}, "2,2185\n", "", 0},
        {{"--locale", "0", "vrms", "dbm50"}, "-.--\n", std::string(StepFailed), 3},
        // JSON numbers keep their point
        {{"--locale", "--json", "1,5", "vrms", "vrms"},
         R"({"from": "vrms", "to": "vrms", "value": 1.5, "result": 1.5, "done": true, "error": false})"
         "\n",
         "",
         0},
    });
    // Without --locale the point, whatever the regional settings say.
    EXPECT_EQ(RunWith({"1.5", "vrms", "vrms"}).Out, "1.5\n");
    // One separator is valid at a time: the comma is refused without --locale, and the point is
    // refused with it.
    EXPECT_EQ(RunWith({"1,5", "vrms", "vrms"}).Code, 2);
    EXPECT_EQ(RunWith({"--locale", "1.5", "vrms", "vrms"}).Code, 2);

    // U+066B takes two bytes in UTF-8, so reading or writing the separator as a single char would
    // break this case. The minus sign stays the ASCII one.
    const auto arabic = RunWith({"--locale", "-1\u066B5", "vrms", "vrms"}, ArabicSeparator);
    EXPECT_EQ(arabic.Out, "-1\u066B5\n");
    EXPECT_EQ(arabic.Code, 0);
}

#if !defined(_WIN32)
// What --locale reads comes from the environment's LC_NUMERIC, and the process's own locale is
// left as it was, so that nothing else in the process starts writing commas.
TEST(CliLocale, ReadsTheEnvironmentAndRestoresTheProcessLocale) {
    // The pointer may not outlive a later setenv, so the text is copied at once. Afterwards the
    // pointer serves just to tell an unset variable from an empty one.
    const char* saved = std::getenv("LC_ALL");
    const std::string savedAll = saved != nullptr ? saved : "";

    // Gives the process a known locale, so that the last check can tell whether the reader put it
    // back.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C"), nullptr);
    // LC_ALL outranks LC_NUMERIC and LANG, so setting it alone decides the outcome whatever the
    // test's environment holds. A locale that does not exist must fall back to the point.
    setenv("LC_ALL", "xx_NOWHERE.UTF-8", 1);
    EXPECT_EQ(cli::ReadRegionalNumberFormat().DecimalSeparator, U'.');
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(cli::ReadRegionalNumberFormat().DecimalSeparator, U'.');
    setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // Finds out whether the French locale is installed: setlocale returns null when it is not, and
    // the comma check is then skipped instead of failing on that machine.
    const bool haveFrench = std::setlocale(LC_NUMERIC, "") != nullptr;
    // Undoes the probe above. Without this the process would still be in French and the final
    // check would fail through the test's own doing.
    std::setlocale(LC_NUMERIC, "C");
    if (haveFrench) {
        EXPECT_EQ(cli::ReadRegionalNumberFormat().DecimalSeparator, U',');
    }
    // A null second argument asks for the current locale without changing it.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    // The checks since the first setenv are EXPECT and not ASSERT, so a failure still reaches this
    // point and later tests find the environment as it was. An unset variable is unset again, not
    // left empty.
    if (saved != nullptr) {
        setenv("LC_ALL", savedAll.c_str(), 1);
    } else {
        unsetenv("LC_ALL");
    }
}
#endif

#if defined(_WIN32)
// On Windows --locale reads the user's Region settings, whatever LANG says, in UTF-16: a no-break
// space as group separator, or an Arabic decimal separator, comes through as itself.
TEST(CliLocale, ReadsTheRegionSettings) {
    // The user's own settings, as the Region settings write them, given back at the end.
    class RegionSetting {
    public:
        // Saves the current setting when constructed. The first call, with a size of 0, returns
        // the length needed with the terminating null; the second fills the buffer. The string
        // therefore holds that null as well, and the destructor's c_str() ends at it.
        explicit RegionSetting(LCTYPE item) : item_(item) {
            saved_.resize(
                static_cast<std::size_t>(::GetLocaleInfoW(LOCALE_USER_DEFAULT, item, nullptr, 0)));
            ::GetLocaleInfoW(LOCALE_USER_DEFAULT, item, saved_.data(),
                             static_cast<int>(saved_.size()));
        }
        // A copy would write the saved setting back a second time, possibly while the original is
        // still in use.
        RegionSetting(const RegionSetting&) = delete;
        RegionSetting& operator=(const RegionSetting&) = delete;
        // Restoring in the destructor covers each way out of the test, including the return made
        // by a failed ASSERT.
        ~RegionSetting() { ::SetLocaleInfoW(LOCALE_USER_DEFAULT, item_, saved_.c_str()); }
        // Const because it changes the user's settings and not the object: the saved text has to
        // stay the original one for the destructor.
        bool Set(const wchar_t* value) const {
            return ::SetLocaleInfoW(LOCALE_USER_DEFAULT, item_, value) != 0;
        }

    private:
        LCTYPE item_;
        std::wstring saved_;
    };
    // Both settings are saved before the first change, as the loop writes them in pairs.
    const RegionSetting decimal(LOCALE_SDECIMAL);
    const RegionSetting group(LOCALE_STHOUSAND);

    // Hides the outer Case inside this test. Decimal and Group are the wide texts given to
    // Windows; the two separators are the code points expected back from the reader.
    struct Case {
        const wchar_t* Decimal;
        const wchar_t* Group;
        char32_t DecimalSeparator;
        char32_t ThousandSeparator;
        std::string Value; // -1.5 as the tool reads and writes it then
    };
    // U+00A0 and U+202F are the two no-break spaces used to group digits. In the last row the
    // group separator is the comma, which must not be taken for the decimal one.
    const Case cases[] = {
        {L",", L"\u00A0", U',', U'\u00A0', "-1,5"},
        {L",", L"\u202F", U',', U'\u202F', "-1,5"},
        {L"\u066B", L"\u066C", U'\u066B', U'\u066C', "-1\u066B5"},
        {L".", L",", U'.', U',', "-1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        // Stops the test if the setting cannot be written, since the checks below would then judge
        // the previous row's separators.
        ASSERT_TRUE(decimal.Set(c.Decimal));
        ASSERT_TRUE(group.Set(c.Group));
        const auto format = cli::ReadRegionalNumberFormat();
        EXPECT_EQ(format.DecimalSeparator, c.DecimalSeparator);
        EXPECT_EQ(format.ThousandSeparator, c.ThousandSeparator);
        std::ostringstream out;
        std::ostringstream err;
        // RunCli is called directly, without a regional reader, so the separators must come from
        // the settings just written and not from a test reader such as Comma.
        EXPECT_EQ(cli::RunCli({"--locale", c.Value, "vrms", "vrms"}, out, err), 0) << err.str();
        // Converting vrms to itself changes nothing, so the text read and the text written must be
        // identical, separator included.
        EXPECT_EQ(out.str(), c.Value + "\n");
    }
}
#endif

// The two dBµV rows come from the level calculator: the window converts nothing into them.
TEST(CliTable, ConvertsIntoEveryUnitInIndexOrderAligned) {
    // Leaving out the target unit is what asks for the table.
    const auto run = RunWith({"--decimals", "4", "1", "vrms"});
    // Keys are padded to the nine characters of dbvoltage, and values align right on the widest,
    // here 120.0000. The KHz rows follow from the dBu row: 2.2185 dBu is 9.78 dB under the 12 dBu
    // reference, and 75 KHz lowered by 9.78 dB is 24.32.
    EXPECT_EQ(run.Out, "vrms         1.0000  Veff (Vrms)\n"
                       "vpp          2.8284  Vcac (Vpp)\n"
                       "vp           1.4142  Vc (Vp)\n"
                       "dbm50       13.0103  dBm (1 mW / 50 ohms)\n"
                       "dbm600       2.2185  dBm (1 mW / 600 ohms)\n"
                       "dbu          2.2185  dBu (réf. 775 mV)\n"
                       "dbv          0.0000  dBV (réf. 1 V)\n"
                       "w4           0.2500  Watts (4 ohms)\n"
                       "w8           0.1250  Watts (8 ohms)\n"
                       "w50          0.0200  Watts (50 ohms)\n"
                       "w600         0.0017  Watts (600 ohms)\n"
                       "khz75       24.3212  KHz (75 KHz / 12 dBu)\n"
                       "khz80       25.9427  KHz (80 KHz / 12 dBu)\n"
                       "dbuv50     120.0000  dBuV (50 ohms)\n"
                       "dbuv75     120.0000  dBuV (75 ohms)\n"
                       "dbvoltage      -.--  dB (tension)\n"
                       "dbpower        -.--  dB (puissance)\n"
                       "gain           -.--  Gain (rapport)\n");
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Code, 0);
}

// Failed steps and pairs without a conversion are rows like the others: the table itself
// succeeded.
TEST(CliTable, ShowsFailuresAsRowsAndExitsZero) {
    // Zero volts separates the two kinds of row: levels in decibels need a logarithm and fail,
    // while voltages and KHz are proportional and give 0.
    const auto run = RunWith({"0", "vrms"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    const auto lines = Lines(run.Out);
    // ASSERT, because the checks below index the vector directly.
    ASSERT_EQ(lines.size(), 18U);
    EXPECT_EQ(lines[0], "vrms          0  Veff (Vrms)");
    EXPECT_EQ(lines[3], "dbm50      -.--  dBm (1 mW / 50 ohms)");
    EXPECT_EQ(lines[5], "dbu        -.--  dBu (réf. 775 mV)");
    EXPECT_EQ(lines[11], "khz75         0  KHz (75 KHz / 12 dBu)");

    // A ratio converts into the three ratio units at the end of the table and not into a voltage.
    // A factor of 2 is 6.02 dB in voltage and 3.01 dB in power, and these long values widen the
    // column for the "-.--" rows too.
    const auto ratios = RunWith({"2", "gain"});
    const auto ratioLines = Lines(ratios.Out);
    ASSERT_EQ(ratioLines.size(), 18U);
    EXPECT_EQ(ratioLines[0], "vrms                   -.--  Veff (Vrms)");
    EXPECT_EQ(ratioLines[15], "dbvoltage  6.02059991327962  dB (tension)");
    EXPECT_EQ(ratioLines[16], "dbpower    3.01029995663981  dB (puissance)");
    EXPECT_EQ(ratioLines[17], "gain                      2  Gain (rapport)");
}

// A separator of two bytes is one character on the terminal: the captions still line up.
TEST(CliTable, AlignsOnCharactersNotBytes) {
    // The widest value, 120 with one decimal, is five characters but six bytes. Padding by bytes
    // would put a space too many before "-.--", which has no separator of two bytes.
    const auto run = RunWith({"--locale", "--decimals", "1", "1", "vrms"}, ArabicSeparator);
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 18U);
    EXPECT_EQ(lines[0], "vrms         1\u066B0  Veff (Vrms)");
    EXPECT_EQ(lines[3], "dbm50       13\u066B0  dBm (1 mW / 50 ohms)");
    EXPECT_EQ(lines[13], "dbuv50     120\u066B0  dBuV (50 ohms)");
    EXPECT_EQ(lines[15], "dbvoltage   -.--  dB (tension)");
}

TEST(CliJson, OneObjectWithTheEngineResultAndFlags) {
    // JSON gives the number itself, so --decimals 2 leaves -0.5 as it is and 1e300 is written
    // 1e+300, not 1E300 as in the plain text. The flags tell apart results that look valid: -999
    // with "error" true is a failed step, 0 with "done" false is a pair without a conversion. Exit
    // code and message are the same as without --json.
    ExpectCases({
        {{"--json", "30", "dbm50", "w8"},
         R"({"from": "dbm50", "to": "w8", "value": 30, "result": 1, "done": true, "error": false})"
         "\n",
         "",
         0},
        // shortest round-trip numbers: 0.1 is not written 0.10000000000000001
        {{"0.1", "0", "1", "--json"},
         R"({"from": "vrms", "to": "vpp", "value": 0.1, "result": 0.282842712474619, "done": true, "error": false})"
         "\n",
         "",
         0},
        {{"--json", "1e300", "vrms", "vrms"},
         R"({"from": "vrms", "to": "vrms", "value": 1e+300, "result": 1e+300, "done": true, "error": false})"
         "\n",
         "",
         0},
        {{"--json", "--decimals", "2", "-0.5", "GAIN", "gain"},
         R"({"from": "gain", "to": "gain", "value": -0.5, "result": -0.5, "done": true, "error": false})"
         "\n",
         "",
         0},
        // the fallback of the failed step, and the 0 of a pair without a conversion
        {{"--json", "0", "vrms", "dbm50"},
         R"({"from": "vrms", "to": "dbm50", "value": 0, "result": -999, "done": true, "error": true})"
         "\n",
         std::string(StepFailed),
         3},
        {{"--json", "5", "dbvoltage", "dbpower"},
         R"({"from": "dbvoltage", "to": "dbpower", "value": 5, "result": 0, "done": false, "error": false})"
         "\n",
         std::string(NotConverted),
         4},
        // two voltage levels: the voltage is kept, whatever the impedances
        {{"--json", "5", "dbuv50", "dbuv75"},
         R"({"from": "dbuv50", "to": "dbuv75", "value": 5, "result": 5, "done": true, "error": false})"
         "\n",
         "",
         0},
    });
}

// The exit code stays 0 although some objects report an error, so a reader of the table has to
// look at the flags of each object.
TEST(CliJson, TableIsAnArrayOfEighteenObjects) {
    const auto run = RunWith({"--json", "0", "vrms"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    const auto lines = Lines(run.Out);
    ASSERT_EQ(lines.size(), 20U);
    EXPECT_EQ(lines.front(), "[");
    EXPECT_EQ(
        lines[1],
        R"(  {"from": "vrms", "to": "vrms", "value": 0, "result": 0, "done": true, "error": false},)");
    EXPECT_EQ(
        lines[4],
        R"(  {"from": "vrms", "to": "dbm50", "value": 0, "result": -999, "done": true, "error": true},)");
    // This row comes from the calculator, whose failed step leaves a result of 0 where the dbm50
    // row above leaves -999. Code reading the JSON must go by "error" and not by one special
    // number.
    EXPECT_EQ(
        lines[14],
        R"(  {"from": "vrms", "to": "dbuv50", "value": 0, "result": 0, "done": true, "error": true},)");
    // The last object has no comma after it; one there would make the array invalid JSON.
    EXPECT_EQ(
        lines[18],
        R"(  {"from": "vrms", "to": "gain", "value": 0, "result": 0, "done": false, "error": false})");
    EXPECT_EQ(lines.back(), "]");
}

TEST(CliList, IndexKeyAndCaptionsOfEveryUnit) {
    const auto run = RunWith({"--list"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    const auto lines = Lines(run.Out);
    // the eighteen, then the calculator's thirteen keys without a number and the note on @Z
    ASSERT_EQ(lines.size(), 32U);
    // Indexes are right-aligned on two characters. The calculator's keys have blanks in their
    // place, so the keys of both groups start in the same column.
    EXPECT_EQ(lines[0], " 0  vrms       Tension efficace (Veff / Vrms)");
    EXPECT_EQ(lines[1], " 1  vpp        Tension crête à crête (Vcac / Vpp)");
    EXPECT_EQ(lines[11], "11  khz75      Déviation (KHz, réf. 75 KHz /12 dBu)");
    EXPECT_EQ(lines[15], "15  dbvoltage  Rapport (dB, en tension)");
    EXPECT_EQ(lines[17], "17  gain       Gain (rapport)");
    EXPECT_EQ(lines[18], "    vrms       Tension efficace (Veff / Vrms)");
    EXPECT_EQ(lines[29], "    dbfs@L     Décibels (dBFS, pleine échelle : sinus à L dBu)");

    const auto json = RunWith({"--json", "--list"});
    EXPECT_EQ(json.Code, 0);
    const auto objects = Lines(json.Out);
    // 18 + 13 objects and two brackets. The closing note of the plain list has no object, which is
    // why this is 33 and not 34.
    ASSERT_EQ(objects.size(), 33U);
    EXPECT_EQ(objects[0], "[");
    // The raw string needs the delimiter j because the caption ends with a parenthesis followed by
    // a quote, which would close a plain R"( string early.
    EXPECT_EQ(
        objects[12],
        R"j(  {"index": 11, "key": "khz75", "long": "Déviation (KHz, réf. 75 KHz /12 dBu)", "short": "KHz (75 KHz / 12 dBu)"},)j");
    EXPECT_EQ(
        objects[18],
        R"j(  {"index": 17, "key": "gain", "long": "Gain (rapport)", "short": "Gain (rapport)"},)j");
    EXPECT_EQ(
        objects[28],
        R"j(  {"key": "dbm", "long": "Puissance (dBm, réf. 1 mW)", "short": "dBm (réf. 1 mW)"},)j");
    EXPECT_EQ(
        objects[31],
        R"j(  {"key": "khz@F/L", "long": "Déviation (KHz, F KHz à L dBu)", "short": "KHz (F KHz / L dBu)"})j");
    EXPECT_EQ(objects[32], "]");
}

TEST(CliHelp, HelpAndVersionOnStandardOutput) {
    const auto help = RunWith({"--help"});
    EXPECT_EQ(help.Code, 0);
    EXPECT_EQ(help.Err, "");
    // Help goes to standard output and starts with the same usage text that a bad command line
    // sends to standard error.
    EXPECT_TRUE(help.Out.starts_with(Usage));
    EXPECT_NE(help.Out.find("4  Valeur non convertie"), std::string::npos);
    // help wins over anything else on a valid command line
    EXPECT_EQ(RunWith({"1", "vrms", "dbu", "--help"}).Out, help.Out);

    const auto version = RunWith({"--version"});
    // Checked twice: against the constant, so that the tool cannot carry a number of its own, and
    // then against the literal, which has to be changed by hand with each new version.
    EXPECT_EQ(version.Out, std::string("voltaris-cli ") + VoltarisVersion + "\n");
    EXPECT_EQ(version.Out, "voltaris-cli 2.0.0.0\n");
    EXPECT_EQ(version.Err, "");
    EXPECT_EQ(version.Code, 0);
}

// Each bad command line: nothing on standard output, one line naming the problem, the usage,
// exit 2.
TEST(CliUsage, BadCommandLinesNameTheProblem) {
    // The list of keys and its ending come from the shared constants, so a new unit changes them
    // in one place and not in each row.
    const std::string unknownFrom =
        "unité de départ inconnue : « volts » (unités valides : " + std::string(ValidKeys) +
        std::string(cli_test::UnknownKeyTail);
    // A dash followed by a digit starts a value: "-1x" is a malformed number while "-x" is an
    // unknown option. After "--" nothing is an option, so "--json" is read as the value.
    // --decimals takes the next argument whatever it looks like, even "--json". Option names are
    // case-sensitive, unlike keys. Indexes are plain digits from 0 to 17, so "+5", "5.0" and "18"
    // are refused. --help does not excuse an unknown option beside it.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{}, "arguments manquants : VALEUR et DE"},
        {{"--json"}, "arguments manquants : VALEUR et DE"},
        {{"1"}, "argument manquant : l'unité de départ DE"},
        {{"1", "vrms", "dbu", "dbv"}, "argument en trop : « dbv »"},
        {{"--list", "1"}, "argument en trop avec --list : « 1 »"},
        // malformed numbers
        {{"abc", "vrms", "dbu"}, "nombre mal formé : « abc »"},
        {{"", "vrms", "dbu"}, "nombre mal formé : «  »"},
        {{"1,5", "vrms", "dbu"}, "nombre mal formé : « 1,5 »"},
        {{"1.5.2", "vrms", "dbu"}, "nombre mal formé : « 1.5.2 »"},
        {{"1e999", "vrms", "dbu"}, "nombre mal formé : « 1e999 »"},
        {{"-1,5", "vrms", "dbu"}, "nombre mal formé : « -1,5 »"},
        {{"-1x", "vrms", "dbu"}, "nombre mal formé : « -1x »"},
        {{"vrms", "1", "dbu"}, "nombre mal formé : « vrms »"},
        {{"--", "--json", "vrms"}, "nombre mal formé : « --json »"},
        // unknown units, with the valid keys
        {{"1", "volts", "dbu"}, unknownFrom},
        {{"1", "vrms", "18"},
         "unité d'arrivée inconnue : « 18 » (unités valides : " + std::string(ValidKeys) +
             std::string(cli_test::UnknownKeyTail)},
        {{"1", "vrms", "-1"},
         "unité d'arrivée inconnue : « -1 » (unités valides : " + std::string(ValidKeys) +
             std::string(cli_test::UnknownKeyTail)},
        {{"1", "vrms", "+5"},
         "unité d'arrivée inconnue : « +5 » (unités valides : " + std::string(ValidKeys) +
             std::string(cli_test::UnknownKeyTail)},
        {{"1", "vrms", "5.0"},
         "unité d'arrivée inconnue : « 5.0 » (unités valides : " + std::string(ValidKeys) +
             std::string(cli_test::UnknownKeyTail)},
        // option values
        {{"--decimals"}, "valeur manquante pour --decimals (un entier de 0 à 18)"},
        {{"1", "vrms", "dbu", "--decimals"},
         "valeur manquante pour --decimals (un entier de 0 à 18)"},
        {{"--decimals", "19", "1", "vrms"},
         "valeur incorrecte pour --decimals : « 19 » (un entier de 0 à 18)"},
        {{"--decimals", "-1", "1", "vrms"},
         "valeur incorrecte pour --decimals : « -1 » (un entier de 0 à 18)"},
        {{"--decimals", "4.5", "1", "vrms"},
         "valeur incorrecte pour --decimals : « 4.5 » (un entier de 0 à 18)"},
        {{"--decimals", "", "1", "vrms"},
         "valeur incorrecte pour --decimals : «  » (un entier de 0 à 18)"},
        {{"--decimals=", "1", "vrms"},
         "valeur incorrecte pour --decimals : «  » (un entier de 0 à 18)"},
        {{"--decimals", "99999999999", "1", "vrms"},
         "valeur incorrecte pour --decimals : « 99999999999 » (un entier de 0 à 18)"},
        {{"--decimals", "--json", "1", "vrms"},
         "valeur incorrecte pour --decimals : « --json » (un entier de 0 à 18)"},
        // options
        {{"--frobnicate", "1", "vrms"}, "option inconnue : « --frobnicate »"},
        {{"1", "vrms", "-x"}, "option inconnue : « -x »"},
        {{"-", "1", "vrms"}, "option inconnue : « - »"},
        {{"--JSON", "1", "vrms"}, "option inconnue : « --JSON »"},
        {{"--help", "--bogus"}, "option inconnue : « --bogus »"},
    };
    for (const auto& [args, message] : cases) {
        const auto run = RunWith(args);
        EXPECT_EQ(run.Out, "") << Joined(args);
        // An exact comparison: a second message, or a change in the order of message and usage,
        // fails the row.
        EXPECT_EQ(run.Err, "voltaris-cli : " + message + "\n" + std::string(Usage)) << Joined(args);
        EXPECT_EQ(run.Code, 2) << Joined(args);
    }
}

// Every list of up to three arguments drawn from a pool of good and bad ones ends with one of the
// documented exit codes, without throwing, and with its outputs where they belong.
TEST(CliUsage, AnyArgumentListEndsWithADocumentedOutcome) {
    // Mixes options with and without their value, numbers at the limits, keys, indexes and plain
    // mistakes. The eighteen entries give 1 + 18 + 324 + 5832 = 6175 lists, so each added entry
    // makes the test markedly longer.
    const Args pool = {"",           "-",      "--", "--json", "--list", "--locale",
                       "--decimals", "4",      "-1", "0",      "1e308",  "1,5",
                       "vrms",       "DBUV50", "17", "x",      "-0",     "--decimals=18"};
    // Starts from the empty list, which is itself tested and from which the longer ones grow.
    std::vector<Args> lists = {{}};
    for (int length = 0; length < 3; ++length) {
        // New lists are gathered apart and added after the loop, since inserting into the vector
        // while going through it would invalidate the loop's iterators.
        std::vector<Args> longer;
        for (const auto& list : lists) {
            // Extends just the lists made in the previous pass. Without this the shorter ones
            // would be extended again and the same lists tested several times.
            if (static_cast<int>(list.size()) != length) {
                continue;
            }
            for (const auto& arg : pool) {
                auto next = list;
                next.push_back(arg);
                longer.push_back(std::move(next));
            }
        }
        lists.insert(lists.end(), longer.begin(), longer.end());
    }
    // Exit code 1, the one for output that cannot be written, is left out: no bad argument may
    // lead to it.
    const std::set<int> codes = {0, 2, 3, 4};
    for (const auto& args : lists) {
        // Declared outside the macro so that the result of the call made inside it can still be
        // read below.
        Outcome run;
        // Stops at the first list that throws, as there would be no outcome to examine.
        ASSERT_NO_THROW(run = RunWith(args)) << Joined(args);
        EXPECT_TRUE(codes.contains(run.Code)) << Joined(args);
        // Success must say something on standard output and nothing on standard error, tables with
        // failed rows included.
        if (run.Code == 0) {
            EXPECT_EQ(run.Err, "") << Joined(args);
            EXPECT_NE(run.Out, "") << Joined(args);
        } else if (run.Code == 2) {
            EXPECT_EQ(run.Out, "") << Joined(args);
            EXPECT_TRUE(run.Err.starts_with("voltaris-cli : ")) << Joined(args);
            // The usage has to be the last thing written, so the line naming the problem stands
            // above it.
            EXPECT_TRUE(run.Err.ends_with(Usage)) << Joined(args);
        } else {
            // Left for codes 3 and 4, which come from a single conversion: its text is "-.--", or
            // an object ending in a brace with --json. An array ending in a bracket would be a
            // table, and a table exits with 0.
            EXPECT_TRUE(run.Out.ends_with("-.--\n") || run.Out.ends_with("}\n")) << Joined(args);
        }
    }
}

} // namespace
