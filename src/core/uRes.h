// SPDX-License-Identifier: MIT
// The program's string resources: the captions that the conversion panel writes, the key names
// of the preferences file, and the names voltaris-cli gives itself and the units. UTF-8, used
// exactly as they stand.
#pragma once

#include "engine/uConv.h"

#include <array>
#include <string_view>

namespace uRes {

// Captions above the value fields.
inline constexpr std::string_view SValueToConvert = "Valeur à convertir";
inline constexpr std::string_view SConvertedWithoutError = "Valeur convertie (sans erreur)";
inline constexpr std::string_view SConvertedWithError = "Valeur convertie (avec erreur)";
inline constexpr std::string_view SNotConverted = "Valeur non convertie";

// What a target field shows when there is no converted number.
inline constexpr std::string_view SNoNumber = "-.--";

// Keys of the section "UserPrefs".
inline constexpr std::string_view SKeyWriteTest = "WriteTest";
inline constexpr std::string_view SKeyValue1Precision = "Value1precision";
inline constexpr std::string_view SKeyValue2Precision = "Value2precision";
inline constexpr std::string_view SKeyValue1Index = "Value1Index";
inline constexpr std::string_view SKeyValue2Index = "Value2Index";
inline constexpr std::string_view SKeyValue1 = "Value1";

// voltaris-cli's name in its messages, and the units' keys on its command line, in index order.
inline constexpr std::string_view SToolName = "voltaris-cli";
inline constexpr std::array<std::string_view, uConv::UnitCount> SUnitKeys = {
    "vrms", "vpp",  "vp",    "dbm50", "dbm600", "dbu",    "dbv",       "w4",      "w8",
    "w50",  "w600", "khz75", "khz80", "dbuv50", "dbuv75", "dbvoltage", "dbpower", "gain",
};

} // namespace uRes
