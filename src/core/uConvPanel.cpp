// SPDX-License-Identifier: MIT
// The conversion panel without its controls.
#include "core/uConvPanel.h"

#include "core/uFieldNumber.h"
#include "core/uRes.h"

namespace uConvPanel {

std::string_view UnitLongCaption(int index) {
    return uConv::IsValidUnit(index) ? uConv::UnitLongNames[index] : std::string_view();
}

std::string_view UnitShortCaption(int index) {
    return uConv::IsValidUnit(index) ? uConv::UnitShortNames[index] : std::string_view();
}

// Sets only the source, both captions and the arrows' direction; colours and the target's number
// wait for Recalculate. The target's caption is provisional: Recalculate replaces it with the real
// outcome, but it stays if the source text is empty.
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

    // Text that is no number reads as 0, so "abc" still converts, as the value 0.
    const uConversion::TConversion conversion =
        uConversion::Convert(panel.unit[SideIndex(source)], panel.unit[SideIndex(target)],
                             uFieldNumber::ReadFieldNumber(sourceText, format));
    // Stored whatever the outcome, so a reader must check its flags before using Result.
    panel.last = conversion;

    // Only Error counts here: a conversion neither done nor failed leaves the arrows lime.
    panel.arrowColour = conversion.Error ? uLook::Red : uLook::Lime;

    TSideView& sourceView = panel.View(source);
    sourceView.background = uLook::Black;
    sourceView.captionColour = uLook::Silver;

    TSideView& targetView = panel.View(target);
    targetView.background = uLook::Black;
    targetView.textColour = conversion.Error ? uLook::Red : uLook::Aqua;
    if (conversion.Error || !conversion.Done) {
        targetView.text = uRes::SNoNumber;
    } else {
        // The target side's own decimals apply: with 4 and a point as separator, 1.5 gives
        // "1.5000"; with 0, "1.5".
        targetView.text = uFieldNumber::FormatFieldNumber(
            conversion.Result, panel.precision[SideIndex(target)], format);
    }
    // Done is tested before Error, so with Done false and Error true the caption is the silver
    // "not converted" one, beside red text and arrows.
    if (!conversion.Done) {
        targetView.caption = uRes::SNotConverted;
        targetView.captionColour = uLook::Silver;
    } else if (conversion.Error) {
        targetView.caption = uRes::SConvertedWithError;
        targetView.captionColour = uLook::Red;
    } else {
        targetView.caption = uRes::SConvertedWithoutError;
        targetView.captionColour = uLook::Lime;
    }
    return true;
}

} // namespace uConvPanel
