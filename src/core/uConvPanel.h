// SPDX-License-Identifier: MIT
// The conversion panel without its controls: which side is the source, each side's unit and
// decimals, the last conversion, and what each side shows. The window's handlers change this
// state through the rules below and copy what it shows into the controls.
#pragma once

#include "core/uConversion.h"
#include "core/uLook.h"
#include "engine/numtext.h"
#include "engine/uConv.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace uConvPanel {

// Side 1 is the left side, side 2 the right side.
enum class Side { One, Two };

constexpr Side OtherSide(Side side) {
    return side == Side::One ? Side::Two : Side::One;
}
constexpr int SideIndex(Side side) {
    return side == Side::One ? 0 : 1;
}

// Where the arrows point: from side 1 to side 2, or back.
enum class ArrowDirection { ToSideTwo, ToSideOne };

// What one value field shows apart from the number typed into it. `text` is empty on the source
// side: the panel never writes the number the user types.
struct TSideView {
    std::string text;
    uLook::Rgb textColour = uLook::Aqua;
    uLook::Rgb background = uLook::Black;
    std::string caption;
    uLook::Rgb captionColour = uLook::Silver;
};

struct TConvPanel {
    Side source = Side::One;
    // Each side's UnitIndex as its list selects it (−1: nothing selected) and its decimals.
    std::array<int, 2> unit{0, 0};
    std::array<int, 2> precision{4, 4};
    std::optional<uConversion::TConversion> last;
    std::array<TSideView, 2> view;
    ArrowDirection arrowDirection = ArrowDirection::ToSideTwo;
    uLook::Rgb arrowColour = uLook::Lime;

    TSideView& View(Side side) { return view[SideIndex(side)]; }
    const TSideView& View(Side side) const { return view[SideIndex(side)]; }
};

// The unit's captions; an index outside the catalogue (−1 from a list without a selection) has
// none and gives an empty text.
std::string_view UnitLongCaption(int index);
std::string_view UnitShortCaption(int index);

// A value field receives the focus: it becomes the source side, the captions say which side is
// which, and the arrows point away from it. The recalculation follows.
void EnterSide(TConvPanel& panel, Side side);

// The recalculation. An empty source text (no characters at all) stops it and changes nothing;
// otherwise the source text is read, converted from the source unit into the target unit, and the
// target's text, colours and caption, the source's caption colour, both backgrounds and the arrows'
// colour are set. Gives whether it ran.
bool Recalculate(TConvPanel& panel, std::string_view sourceText,
                 const numtext::NumberFormat& format);

} // namespace uConvPanel
