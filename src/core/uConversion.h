// SPDX-License-Identifier: MIT
// One conversion and the engine's flags right after it: the record that the conversion panel
// keeps as its last conversion and that voltaris-cli writes out.
#pragma once

#include "engine/uConv.h"

namespace uConversion {

struct TConversion {
    uConv::UnitIndex From = 0;
    uConv::UnitIndex To = 0;
    double Value = 0.0;
    double Result = 0.0;
    bool Done = false;
    bool Error = false;

    // A step ran and none failed: the result is a number to show.
    bool Converted() const { return Done && !Error; }
};

// ConvertValue, with ConvDone and ConvError read at once, before another conversion can clear
// them.
TConversion Convert(uConv::UnitIndex from, uConv::UnitIndex to, double value);

} // namespace uConversion
