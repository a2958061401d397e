// SPDX-License-Identifier: MIT
// The program's string resources: the captions that the conversion panel writes and the key names
// of the preferences file. UTF-8, used exactly as they stand.
#pragma once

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

} // namespace uRes
