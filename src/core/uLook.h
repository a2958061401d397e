// SPDX-License-Identifier: MIT
// The program's named colours and fonts, as plain data without Qt: the one place their values are
// defined. platform/controls/Look.h turns them into QColor and QFont for the windows.
#pragma once

#include <cstdint>
#include <string_view>

namespace uLook {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb Black{0, 0, 0};
inline constexpr Rgb Navy{0, 0, 128};
inline constexpr Rgb Blue{0, 0, 255};
inline constexpr Rgb Aqua{0, 255, 255};
inline constexpr Rgb Lime{0, 255, 0};
inline constexpr Rgb Green{0, 128, 0};
inline constexpr Rgb Red{255, 0, 0};
inline constexpr Rgb Yellow{255, 255, 0};
inline constexpr Rgb Purple{128, 0, 128};
inline constexpr Rgb Maroon{128, 0, 0};
inline constexpr Rgb Silver{192, 192, 192};
inline constexpr Rgb Grey{128, 128, 128};

// A font by the name the layout gives it (the Liberation stand-ins draw the Windows names), its
// character height in pixels at 96 dpi, and its weight.
struct FontFace {
    std::string_view family;
    int pixelSize = 0;
    bool bold = false;
};

// The window's default font, that of the lists, labels, spinners and the value fields' captions.
inline constexpr FontFace WindowFont{"MS Sans Serif", 11, false};
inline constexpr FontFace CaptionFont{"MS Sans Serif", 11, true};
// The value fields' numbers.
inline constexpr FontFace ValueFont{"Courier New", 27, true};
// The short unit labels under the value fields.
inline constexpr FontFace UnitLabelFont{"Tahoma", 19, false};
// The tab strip's captions.
inline constexpr FontFace TabFont{"Tahoma", 11, false};
// The about box: its texts, and its title.
inline constexpr FontFace AboutFont{"Arial", 11, false};
inline constexpr FontFace AboutTitleFont{"Arial", 24, true};

} // namespace uLook
