// SPDX-License-Identifier: MIT
// The conversion panel without its controls.
#include "core/uConvPanel.h"

#include "core/uRes.h"

#include <algorithm>

namespace uConvPanel {

std::string FormatFieldNumber(double value, int precision, const numtext::NumberFormat& format) {
    return precision >= 1 ? numtext::FormatFixed(value, precision, format)
                          : numtext::FormatGeneral(value, format);
}

double ReadFieldNumber(std::string_view text, const numtext::NumberFormat& format) {
    // Blanks and control characters around the number count for nothing; a text of nothing else
    // reads as 0 rather than as a failed number.
    const bool blank = std::all_of(text.begin(), text.end(),
                                   [](char ch) { return static_cast<unsigned char>(ch) <= 0x20; });
    if (blank) {
        return 0.0;
    }
    return numtext::ParseReal(text, format).value_or(0.0);
}

std::string_view UnitLongCaption(int index) {
    return uConv::IsValidUnit(index) ? uConv::UnitLongNames[index] : std::string_view();
}

std::string_view UnitShortCaption(int index) {
    return uConv::IsValidUnit(index) ? uConv::UnitShortNames[index] : std::string_view();
}

void EnterSide(TConvPanel& panel, Side side) {
    panel.source = side;
    panel.View(side).caption = uRes::SValueToConvert;
    panel.View(OtherSide(side)).caption = uRes::SConvertedWithoutError;
    panel.arrowDirection =
        side == Side::One ? ArrowDirection::ToSideTwo : ArrowDirection::ToSideOne;
}

bool Recalculate(TConvPanel& panel, std::string_view sourceText,
                 const numtext::NumberFormat& format) {
    // An emptied source field leaves everything as it was; a text of blanks goes on.
    if (sourceText.empty()) {
        return false;
    }
    const Side source = panel.source;
    const Side target = OtherSide(source);

    TConversion conversion;
    conversion.source = ReadFieldNumber(sourceText, format);
    conversion.result = uConv::ConvertValue(panel.unit[SideIndex(source)],
                                            panel.unit[SideIndex(target)], conversion.source);
    conversion.done = uConv::ConvDone;
    conversion.error = uConv::ConvError;
    panel.last = conversion;

    panel.arrowColour = conversion.error ? uLook::Red : uLook::Lime;

    TSideView& sourceView = panel.View(source);
    sourceView.background = uLook::Black;
    sourceView.captionColour = uLook::Silver;

    TSideView& targetView = panel.View(target);
    targetView.background = uLook::Black;
    targetView.textColour = conversion.error ? uLook::Red : uLook::Aqua;
    if (conversion.error || !conversion.done) {
        targetView.text = uRes::SNoNumber;
    } else {
        targetView.text =
            FormatFieldNumber(conversion.result, panel.precision[SideIndex(target)], format);
    }
    if (!conversion.done) {
        targetView.caption = uRes::SNotConverted;
        targetView.captionColour = uLook::Silver;
    } else if (conversion.error) {
        targetView.caption = uRes::SConvertedWithError;
        targetView.captionColour = uLook::Red;
    } else {
        targetView.caption = uRes::SConvertedWithoutError;
        targetView.captionColour = uLook::Lime;
    }
    return true;
}

} // namespace uConvPanel
