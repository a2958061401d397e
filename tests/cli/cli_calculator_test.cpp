// SPDX-License-Identifier: MIT
// voltaris-cli's level calculator through RunCli: which pairs keep the window's chain, the
// calculator's units, options, tables, sums and JSON, and the bad parameters refused before any
// output.
#include "Cli.h"
#include "CliRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using cli_test::Args;
using cli_test::Comma;
using cli_test::Joined;
using cli_test::Lines;
using cli_test::RunWith;
using cli_test::Usage;

// Pairs one command line with the exact standard output and exit code it must give. There is no
// field for standard error, because ExpectCases derives it from Code. A row with code 2 therefore
// cannot pass here: its message and usage text need the separate list at the end.
struct Case {
    Args Arguments;
    std::string Out;
    int Code;
};

// The newline is part of the text, since standard error is compared as a whole and not searched.
constexpr std::string_view StepFailed = "Valeur convertie (avec erreur)\n";
constexpr std::string_view NotConverted = "Valeur non convertie\n";

// Runs the rows in order and goes on after a mismatch, so one run shows each wrong row. The rows
// share the same EXPECT lines, hence the joined arguments in the failure text. The regional reader
// defaults to Comma, yet rows without --locale still read "0.5" with a point.
void ExpectCases(const std::vector<Case>& cases, cli::RegionalFormatReader regional = Comma) {
    for (const auto& c : cases) {
        const auto run = RunWith(c.Arguments, regional);
        EXPECT_EQ(run.Out, c.Out) << Joined(c.Arguments);
        EXPECT_EQ(run.Code, c.Code) << Joined(c.Arguments) << run.Err;
        // Code 3 is a step that failed and code 4 a pair without a conversion. With any other code
        // standard error must be empty, so a stray warning on a successful row fails the test.
        const std::string_view expectedErr =
            c.Code == 3 ? StepFailed : (c.Code == 4 ? NotConverted : std::string_view());
        EXPECT_EQ(run.Err, expectedErr) << Joined(c.Arguments);
    }
}

// A pair of the window's keys that the window converts keeps its chain and its bytes; one unit in
// a calculator form, or a calculator option, and both are the calculator's.
TEST(CliCalculator, WindowPairsKeepTheirChainsCalculatorFormsTheFormulas) {
    // The first three rows show the difference. 100 W in 8 ohms is 28.28 V, and that voltage
    // across 50 ohms gives 16 W, the 42.04 dBm of the window's chain; the calculator keeps the
    // power instead, 100 W being 50 dBm. An option as small as --gain 0 is enough to change sides.
    // From dbm600 to dbu the chain leaves a rounding residue of 3.05E-16 that belongs to the
    // expected bytes, while dbm@600 gives a plain 0.
    ExpectCases({
        {{"100", "w8", "dbm50"}, "42.0411998265593\n", 0},
        {{"100", "w8", "dbm"}, "50\n", 0},
        {{"100", "w@8", "dbm@50"}, "50\n", 0},
        {{"--gain", "0", "100", "w8", "dbm50"}, "50\n", 0},
        {{"0", "dbm600", "dbu"}, "3.05119237464126E-16\n", 0},
        {{"0", "dbm@600", "dbu"}, "0\n", 0},
        {{"-18", "dbfs@18", "dbu"}, "0\n", 0},
        {{"30", "dbm", "dbw"}, "0\n", 0},
        {{"1", "w@4", "w@8"}, "1\n", 0},
        {{"1", "vrms", "dbuv50"}, "120\n", 0},
        {{"0", "DBUV@75", "VRMS"}, "1E-6\n", 0},
        {{"0", "5@600", "dbm"}, "0\n", 0},
        {{"12", "dbu", "khz80"}, "80\n", 0},
        {{"6", "dbu", "khz@40/6"}, "40\n", 0},
        {{"40", "khz@40/6", "dbu"}, "6\n", 0},
        {{"--gain", "-20", "0", "dbm", "dbm"}, "-20\n", 0},
        {{"--impedance", "75", "0", "dbmv", "dbm"}, "-48.750612633917\n", 0},
        {{"--waveform", "square", "1", "vrms", "vpp"}, "2\n", 0},
        {{"--waveform", "triangle", "1", "vrms", "vp"}, "1.73205080756888\n", 0},
        {{"--crest", "3", "1", "vrms", "vp"}, "3\n", 0},
        {{"--decimals", "3", "1", "dbm@50", "vrms"}, "0.251\n", 0},
        // failed steps, as in the window
        {{"-1", "w@50", "vrms"}, "-.--\n", 3},
        {{"-1", "w8", "vrms"}, "-.--\n", 3},
        {{"0", "vrms", "dbuv"}, "-.--\n", 3},
        {{"7000", "dbu", "vrms@50"}, "-.--\n", 3},
        // ratios convert only as the window does
        {{"1", "dbm", "gain"}, "-.--\n", 4},
        {{"2", "gain", "dbpower"}, "3.01029995663981\n", 0},
    });
}

// --locale applies to the numbers inside a unit's key and after --gain as well as to the value.
TEST(CliCalculator, ParametersReadAsTheValueIs) {
    // With a full scale of -2,5 dBu, 1,5 dBFS is 1.5 - 2.5 = -1 dBu. In the last row 0 KHz has no
    // logarithm, so the step fails; exit code 3 and not 2 shows that "40,5/6" was accepted as a
    // parameter.
    ExpectCases({
        {{"--locale", "1,5", "dbfs@-2,5", "dbu"}, "-1\n", 0},
        {{"--locale", "--gain", "-0,5", "0", "dbm@75", "dbm"}, "-0,5\n", 0},
        {{"--locale", "0", "khz@40,5/6", "dbu"}, "-.--\n", 3},
    });
    // The value is a plain 1, so the comma in the key is what gets the line refused when --locale
    // is absent.
    EXPECT_EQ(RunWith({"1", "dbfs@-2,5", "dbu"}).Code, 2);
}

TEST(CliCalculator, SumsOfLevelsAndAmounts) {
    // Without --coherent the powers add: 1 mW twice is 2 mW, or 3.01 dBm, and 3 V with 4 V gives
    // the root of 9 + 16, 5 V. With it the voltages add, so two equal levels gain 6.02 dB, and 1 V
    // with -1 V leaves 0 V, which has no level in dBV: exit code 3. Three amounts work like two: 1
    // + 1 + 0.501 mW in 50 ohms is 0.3536 V. In JSON "value" becomes an array.
    ExpectCases({
        {{"--sum", "dbm", "dbm", "0", "0"}, "3.01029995663981\n", 0},
        {{"--coherent", "--sum", "dbu", "dbu", "0", "0"}, "6.02059991327962\n", 0},
        {{"--sum", "w", "dbw", "0.5", "0.5"}, "0\n", 0},
        {{"--sum", "vrms", "vrms", "3", "4"}, "5\n", 0},
        {{"--sum", "dbm@50", "vrms", "0", "0", "-3"}, "0.353637330723672\n", 0},
        {{"--sum", "--coherent", "vrms", "dbv", "1", "-1"}, "-.--\n", 3},
        {{"--json", "--sum", "dbm", "dbm", "0", "0"},
         R"({"from": "dbm", "to": "dbm", "value": [0, 0], "result": 3.010299956639812, "done": true, "error": false})"
         "\n",
         0},
    });
}

TEST(CliCalculator, JsonKeepsTheFieldsKeysAsWritten) {
    // Keys come out in lower case, and an index comes out as its key: "W@8" gives "w@8" and "0"
    // gives "vrms". The failed step keeps "done" true because a conversion exists for the pair,
    // and sets "error"; its message still goes to standard error, beside the JSON.
    ExpectCases({
        {{"--json", "100", "W@8", "dbm"},
         R"({"from": "w@8", "to": "dbm", "value": 100, "result": 50, "done": true, "error": false})"
         "\n",
         0},
        {{"--json", "1", "0", "DBUV75"},
         R"({"from": "vrms", "to": "dbuv75", "value": 1, "result": 120, "done": true, "error": false})"
         "\n",
         0},
        {{"--json", "-1", "w@50", "vrms"},
         R"({"from": "w@50", "to": "vrms", "value": -1, "result": 0, "done": true, "error": true})"
         "\n",
         3},
    });
}

// A calculator unit alone: its eleven units, "-.--" across voltage and power without an
// impedance; a window key alone keeps the eighteen, the dBµV rows converted where they can be.
TEST(CliCalculator, ValueTables) {
    // 0 dBm is a power with no impedance, so the seven voltage rows cannot be worked out. That is
    // no failure of the table: exit code 0 and nothing on standard error.
    const auto run = RunWith({"0", "dbm"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "");
    EXPECT_EQ(run.Out, "vrms   -.--  Veff (Vrms)\n"
                       "vp     -.--  Vc (Vp)\n"
                       "vpp    -.--  Vcac (Vpp)\n"
                       "dbv    -.--  dBV (réf. 1 V)\n"
                       "dbu    -.--  dBu (réf. 775 mV)\n"
                       "dbmv   -.--  dBmV (réf. 1 mV)\n"
                       "dbuv   -.--  dBµV (réf. 1 µV)\n"
                       "w     0.001  Watts\n"
                       "mw        1  mW\n"
                       "dbm       0  dBm (réf. 1 mW)\n"
                       "dbw     -30  dBW (réf. 1 W)\n");
    // With 600 ohms the same 0 dBm is 1 mW, so the voltage is the root of 0.001 x 600, 0.7746 V.
    // That is 0 dBu and 117.78 dBµV, and the voltage rows fill in.
    const auto z = Lines(RunWith({"--decimals", "2", "0", "dbm@600"}).Out);
    // ASSERT and not EXPECT, because the lines below index the vector and would read past its end
    // if rows were lacking.
    ASSERT_EQ(z.size(), 11U);
    EXPECT_EQ(z[0], "vrms    0.77  Veff (Vrms)");
    EXPECT_EQ(z[4], "dbu     0.00  dBu (réf. 775 mV)");
    EXPECT_EQ(z[6], "dbuv  117.78  dBµV (réf. 1 µV)");

    // dbm50 agrees with dbuv50 and not with dbuv75.
    const auto window = Lines(RunWith({"0", "dbm50"}).Out);
    // Eighteen rows, not eleven: dbm50 belongs to the window's keys, so the table is the window's.
    ASSERT_EQ(window.size(), 18U);
    EXPECT_EQ(window[13], "dbuv50       106.98970004336  dBuV (50 ohms)");
    EXPECT_EQ(window[14], "dbuv75                  -.--  dBuV (75 ohms)");
    const auto json = Lines(RunWith({"--json", "0", "dbm50"}).Out);
    ASSERT_EQ(json.size(), 20U);
    // "done" and "error" both false mean that no conversion was tried, unlike a failed step, which
    // has both true.
    EXPECT_EQ(
        json[15],
        R"(  {"from": "dbm50", "to": "dbuv75", "value": 0, "result": 0, "done": false, "error": false},)");
}

// A chart decides for each column which side converts. In the CSV row below, the dbu column shows
// the chain's residue 3.05E-16 and dbu@600 the calculator's 0, from the same dbm600 input.
TEST(CliCalculator, BatchesAndCharts) {
    // --range takes start, end and step, so 0 20 10 gives three rows with the end included. The
    // dbm50 column repeats the input although 75 ohms becomes 50: the calculator form of the
    // source keeps the power.
    const auto chart = RunWith({"--range", "0", "20", "10", "dbm@75", "vrms", "dbuv", "dbm50"});
    EXPECT_EQ(chart.Code, 0);
    // The headings of dbm@75 and dbuv carry the key before the caption, those of vrms and dbm50
    // the caption alone. Columns are padded to their widest cell, so a changed caption moves the
    // numbers under it.
    EXPECT_EQ(chart.Out,
              "dbm@75 dBm (1 mW / 75 ohms)        Veff (Vrms)  dbuv dBµV (réf. 1 µV)  dBm (1 mW / "
              "50 ohms)\n"
              "                          0  0.273861278752583       108.750612633917              "
              "       0\n"
              "                         10  0.866025403784439       118.750612633917              "
              "      10\n"
              "                         20   2.73861278752583       128.750612633917              "
              "      20\n");
    // A window pair in a chart keeps its chain.
    EXPECT_EQ(RunWith({"--csv", "--range", "0", "0", "1", "dbm600", "dbu", "dbu@600"}).Out,
              "dBm (1 mW / 600 ohms),dBu (réf. 775 mV),\"dbu@600 dBu (réf. 775 mV, 600 ohms)\"\n"
              "0,3.05119237464126E-16,0\n");
}

// The refusal must come before the first byte of output, also for --batch and --range, where a
// late check could leave half a chart behind.
TEST(CliCalculator, BadParametersBeforeAnyOutput) {
    // The message quotes the key as typed but suggests the lower-case form: "W@abc" is answered
    // with "w@50". A rejected impedance can come from the key, from an option, from two keys that
    // disagree or from its absence, and each has its own wording. The crest factor stops at 1
    // because a peak cannot be lower than the effective value.
    const std::vector<std::pair<Args, std::string>> cases = {
        {{"1", "dbm@0", "vrms"},
         "impédance incorrecte dans « dbm@0 » (un nombre d'ohms positif, par exemple dbm@50)"},
        {{"1", "dbm@-50", "vrms"},
         "impédance incorrecte dans « dbm@-50 » (un nombre d'ohms positif, par exemple dbm@50)"},
        {{"1", "vrms", "W@abc"},
         "impédance incorrecte dans « W@abc » (un nombre d'ohms positif, par exemple w@50)"},
        {{"1", "dbm@", "vrms"},
         "impédance incorrecte dans « dbm@ » (un nombre d'ohms positif, par exemple dbm@50)"},
        {{"1", "dbm@50@75", "vrms"},
         "unité de départ incorrecte : « dbm@50@75 » (un seul « @ » : clé@paramètre)"},
        {{"1", "w8@4", "vrms"},
         "unité de départ incorrecte : « w8@4 » (w8 porte déjà son paramètre)"},
        {{"1", "dbfs", "dbu"},
         "niveau de pleine échelle manquant : « dbfs » (dbfs@L, L en dBu, par exemple dbfs@18)"},
        {{"1", "dbu", "khz@75"},
         "référence manquante : « khz@75 » (khz@F/L : F KHz à L dBu, par exemple khz@75/12)"},
        {{"1", "dbu", "khz@0/12"},
         "déviation incorrecte dans « khz@0/12 » (un nombre de KHz positif, par exemple "
         "khz@75/12)"},
        {{"1", "vrms", "dbm"}, "impédance nécessaire : dbm@50 ou --impedance 50"},
        {{"1", "dbfs@18", "w"}, "impédance nécessaire : w@50 ou --impedance 50"},
        {{"1", "w8", "dbuv75"},
         "impédances différentes : « w8 » et « dbuv75 » (une tension et une puissance se "
         "convertissent dans une seule impédance)"},
        {{"--impedance", "50", "1", "w8", "dbm"}, "--impedance 50 contredit « w8 »"},
        {{"--crest", "0.5", "1", "vrms", "vp"},
         "valeur incorrecte pour --crest : « 0.5 » (un nombre au moins égal à 1)"},
        {{"--waveform", "saw", "1", "vrms", "vp"},
         "valeur incorrecte pour --waveform : « saw » (sine, square ou triangle)"},
        {{"--impedance", "0", "1", "vrms", "dbm"},
         "valeur incorrecte pour --impedance : « 0 » (un nombre d'ohms positif)"},
        {{"--gain", "x", "1", "vrms", "dbv"},
         "valeur incorrecte pour --gain : « x » (un nombre de décibels)"},
        {{"--gain"}, "valeur manquante pour --gain (un nombre de décibels)"},
        {{"--waveform", "square", "--crest", "2", "1", "vrms", "vp"},
         "--waveform et --crest s'excluent"},
        {{"--sum", "dbm", "dbm", "0"}, "--sum demande DE, VERS et au moins deux valeurs"},
        {{"--sum", "dbm", "dbm", "0", "x"}, "nombre mal formé : « x »"},
        {{"--coherent", "0", "dbm", "dbm"}, "--coherent ne sert qu'avec --sum"},
        {{"--sum", "--batch", "dbm", "dbm"}, "--sum ne va pas avec --batch"},
        {{"--sum", "--range", "0", "1", "1", "dbm", "dbm"}, "--sum ne va pas avec --range"},
        {{"1", "dbvoltage@50", "gain"},
         "unité de départ incorrecte : « dbvoltage@50 » (un rapport ne prend pas de paramètre)"},
        {{"1", "vrms", "dbmw"},
         "unité d'arrivée inconnue : « dbmw » (unités valides : " +
             std::string(cli_test::ValidKeys) + std::string(cli_test::UnknownKeyTail)},
        {{"--gain", "3", "2", "gain", "dbpower"},
         "les rapports (dbvoltage, dbpower, gain) ne prennent pas les options du calculateur"},
        {{"--batch", "vrms", "dbm"}, "impédance nécessaire : dbm@50 ou --impedance 50"},
        {{"--range", "0", "1", "1", "vrms", "dbm"},
         "impédance nécessaire : dbm@50 ou --impedance 50"},
        {{"--range", "0", "1", "1", "dbfs", "dbu"},
         "niveau de pleine échelle manquant : « dbfs » (dbfs@L, L en dBu, par exemple dbfs@18)"},
    };
    for (const auto& [args, message] : cases) {
        const auto run = RunWith(args);
        EXPECT_EQ(run.Out, "") << Joined(args);
        // The list holds the variable part of the message; the program's name and the usage text
        // are added here, so a new row needs neither.
        EXPECT_EQ(run.Err, "voltaris-cli : " + message + "\n" + std::string(Usage)) << Joined(args);
        EXPECT_EQ(run.Code, 2) << Joined(args);
    }
}

} // namespace
