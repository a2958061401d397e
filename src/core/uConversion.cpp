// SPDX-License-Identifier: MIT
// One conversion and the engine's flags right after it.
#include "core/uConversion.h"

namespace uConversion {

TConversion Convert(uConv::UnitIndex from, uConv::UnitIndex to, double value) {
    const double result = uConv::ConvertValue(from, to, value);
    return {from, to, value, result, uConv::ConvDone, uConv::ConvError};
}

} // namespace uConversion
