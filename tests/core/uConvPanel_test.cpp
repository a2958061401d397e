// SPDX-License-Identifier: MIT
// The conversion panel's rules on its state alone: what each outcome of the engine shows, what an
// empty source leaves alone, and how entering a side turns the panel round.
#include "core/uConvPanel.h"

#include "core/uFieldNumber.h"
#include "core/uRes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace uConvPanel;
using namespace uFieldNumber;

// Checks the panel by running it on plain data and comparing texts, captions and colours with
// literals. The usual path builds a panel with PanelWith, passes a source text and the comma
// format to Recalculate, then reads both sides back through View. A table drives the outcome test,
// while the single tests cover an empty source, a change of side, unit captions and number fields.
// Each test builds its own state, so their order does not matter.
numtext::NumberFormat Comma() {
    numtext::NumberFormat format;
    format.DecimalSeparator = U',';
    format.ThousandSeparator = U'.';
    return format;
}

// Unit and precision pairs are in side order, side one first. Side one starts as the source, so
// its precision of 4 has no effect until the panel is turned round.
TConvPanel PanelWith(int sourceUnit, int targetUnit, int targetPrecision) {
    TConvPanel panel;
    panel.unit = {sourceUnit, targetUnit};
    panel.precision = {4, targetPrecision};
    return panel;
}

struct OutcomeCase {
    // Becomes the suffix of the generated test name, so it must be unique in the table and hold
    // just letters, digits or underscores.
    const char* name;
    int from;
    int to;
    int precision;
    const char* source;
    const char* text;
    uLook::Rgb textColour;
    std::string_view caption;
    uLook::Rgb captionColour;
    uLook::Rgb arrows;
};

class OutcomeTest : public testing::TestWithParam<OutcomeCase> {};

TEST_P(OutcomeTest, TargetShowsTheOutcome) {
    const OutcomeCase& c = GetParam();
    TConvPanel panel = PanelWith(c.from, c.to, c.precision);
    // A false return means nothing was recalculated, and the checks below would then compare the
    // panel's starting state, so the test stops here.
    ASSERT_TRUE(Recalculate(panel, c.source, Comma()));
    const TSideView& target = panel.View(Side::Two);
    EXPECT_EQ(target.text, c.text);
    EXPECT_EQ(target.textColour, c.textColour);
    EXPECT_EQ(target.caption, c.caption);
    EXPECT_EQ(target.captionColour, c.captionColour);
    EXPECT_EQ(panel.arrowColour, c.arrows);
    // Whatever the outcome: both backgrounds black, the source's caption silver, its text
    // untouched.
    EXPECT_EQ(target.background, uLook::Black);
    EXPECT_EQ(panel.View(Side::One).background, uLook::Black);
    EXPECT_EQ(panel.View(Side::One).captionColour, uLook::Silver);
    // The source text travels as an argument and is not written back to the panel, which is why it
    // stays empty.
    EXPECT_EQ(panel.View(Side::One).text, "");
}

// In "Converted", 1 times 2√2 is 2,8284 at four decimals. "StepFailed" needs the logarithm of
// zero, so it shows dashes in red, whereas a pair with no conversion shows the same dashes in aqua
// with a silver caption and lime arrows. "1.5" reads as zero because the point is not the decimal
// separator here. Zero decimals select the general text, and 1E15 at four decimals pads its
// exponent to four digits.
INSTANTIATE_TEST_SUITE_P(
    Panel, OutcomeTest,
    testing::Values(
        OutcomeCase{"Converted", uConv::UnitVrms, uConv::UnitVpp, 4, "1", "2,8284", uLook::Aqua,
                    uRes::SConvertedWithoutError, uLook::Lime, uLook::Lime},
        OutcomeCase{"EqualUnits", uConv::UnitDbu, uConv::UnitDbu, 2, "-1,5", "-1,50", uLook::Aqua,
                    uRes::SConvertedWithoutError, uLook::Lime, uLook::Lime},
        OutcomeCase{"StepFailed", uConv::UnitVrms, uConv::UnitDbm50, 4, "0", "-.--", uLook::Red,
                    uRes::SConvertedWithError, uLook::Red, uLook::Red},
        OutcomeCase{"NoChain", uConv::UnitVrms, uConv::UnitDbuv50, 4, "1", "-.--", uLook::Aqua,
                    uRes::SNotConverted, uLook::Silver, uLook::Lime},
        OutcomeCase{"BlanksReadAsZero", uConv::UnitVrms, uConv::UnitVpp, 4, "  ", "0,0000",
                    uLook::Aqua, uRes::SConvertedWithoutError, uLook::Lime, uLook::Lime},
        OutcomeCase{"NotANumberReadsAsZero", uConv::UnitVrms, uConv::UnitVpp, 4, "1.5", "0,0000",
                    uLook::Aqua, uRes::SConvertedWithoutError, uLook::Lime, uLook::Lime},
        OutcomeCase{"GeneralTextAtNoDecimals", uConv::UnitVrms, uConv::UnitVrms, 0, "0,00001",
                    "1E-5", uLook::Aqua, uRes::SConvertedWithoutError, uLook::Lime, uLook::Lime},
        OutcomeCase{"HugeAtFourDecimals", uConv::UnitGain, uConv::UnitGain, 4, "1E15", "1E0015",
                    uLook::Aqua, uRes::SConvertedWithoutError, uLook::Lime, uLook::Lime}),
    [](const testing::TestParamInfo<OutcomeCase>& info) { return std::string(info.param.name); });

TEST(PanelTest, EmptySourceChangesNothing) {
    TConvPanel panel = PanelWith(uConv::UnitVrms, uConv::UnitDbm50, 4);
    ASSERT_TRUE(Recalculate(panel, "0", Comma()));
    const TConvPanel before = panel;
    // The new pair would convert zero without an error, so a recalculation by mistake would
    // replace the red dashes and be noticed.
    panel.unit = {uConv::UnitVrms, uConv::UnitVpp};
    EXPECT_FALSE(Recalculate(panel, "", Comma()));
    EXPECT_EQ(panel.View(Side::Two).text, "-.--");
    EXPECT_EQ(panel.View(Side::Two).textColour, uLook::Red);
    EXPECT_EQ(panel.arrowColour, uLook::Red);
    EXPECT_TRUE(panel.last->Error);
    EXPECT_EQ(panel.last->Done, before.last->Done);
}

// Captions and arrow change on entering a side, before a number is converted.
TEST(PanelTest, EnteringSideTwoTurnsThePanelRound) {
    TConvPanel panel = PanelWith(uConv::UnitVrms, uConv::UnitVpp, 4);
    EnterSide(panel, Side::Two);
    EXPECT_EQ(panel.source, Side::Two);
    EXPECT_EQ(panel.arrowDirection, ArrowDirection::ToSideOne);
    EXPECT_EQ(panel.View(Side::Two).caption, uRes::SValueToConvert);
    EXPECT_EQ(panel.View(Side::One).caption, uRes::SConvertedWithoutError);

    // Side 2's number in its own unit, converted into side 1's unit at side 1's decimals.
    ASSERT_TRUE(Recalculate(panel, "2,8284271247", Comma()));
    // 2,8284271247 divided by 2√2 is 1 to four decimals.
    EXPECT_EQ(panel.View(Side::One).text, "1,0000");
    EXPECT_EQ(panel.View(Side::One).captionColour, uLook::Lime);
    EXPECT_EQ(panel.View(Side::Two).captionColour, uLook::Silver);
    EXPECT_EQ(panel.View(Side::Two).text, "");

    EnterSide(panel, Side::One);
    EXPECT_EQ(panel.arrowDirection, ArrowDirection::ToSideTwo);
    EXPECT_EQ(panel.View(Side::One).caption, uRes::SValueToConvert);
    EXPECT_EQ(panel.View(Side::Two).caption, uRes::SConvertedWithoutError);
}

TEST(PanelTest, ASelectionOutsideTheCatalogueHasNoCaption) {
    EXPECT_EQ(UnitShortCaption(uConv::UnitVrms), "Veff (Vrms)");
    EXPECT_EQ(UnitShortCaption(-1), "");
    // UnitCount is one past the last unit, so together with -1 it tests both edges of the range.
    EXPECT_EQ(UnitShortCaption(uConv::UnitCount), "");
    EXPECT_EQ(UnitLongCaption(255), "");
}

TEST(PanelTest, FieldNumberReadsAndWritesInTheFormatGiven) {
    EXPECT_EQ(FormatFieldNumber(1.5, 2, Comma()), "1,50");
    EXPECT_EQ(FormatFieldNumber(1.5, 2, numtext::NumberFormat{}), "1.50");
    EXPECT_EQ(ReadFieldNumber("1,5", Comma()), 1.5);
    // The comma is no decimal separator in the default format, and the result is 0 for the whole
    // text, not 1 from its leading digit.
    EXPECT_EQ(ReadFieldNumber("1,5", numtext::NumberFormat{}), 0.0);
    EXPECT_EQ(ReadFieldNumber(" \t", Comma()), 0.0);
}

} // namespace
