// SPDX-License-Identifier: MIT
// The user's preferences: five settings of the conversion panel carried from one run to the next in
// the section "UserPrefs" of the program's INI file. The panel's handlers keep the record current;
// this module reads the file while the window is created and writes it at every close query.
#pragma once

#include <QString>

#include <cstdint>

// The five preference values, with the defaults that apply when the file gives nothing usable.
struct TUserPrefs {
    std::uint8_t PrefValue1Precision = 4; // decimals of edValue1
    std::uint8_t PrefValue2Precision = 4; // decimals of edValue2
    std::uint8_t PrefValue1Index = 0;     // unit selected in lstUnits1
    std::uint8_t PrefValue2Index = 0;     // unit selected in lstUnits2
    double PrefValue1 = 1.0;              // number of edValue1 as last recorded
};

extern TUserPrefs UserPrefs;

// The section that holds the preferences.
inline constexpr char SUserPrefsSection[] = "UserPrefs";

// Reads the five entries into UserPrefs, then calls ApplyUserPrefs.
void LoadUserPrefs(const QString& fileName);

// Pushes UserPrefs into the conversion panel of fmMain, through the panel's own handlers.
void ApplyUserPrefs();

// Writes UserPrefs into the file when CanWriteIniFile gives true for it.
void SaveUserPrefs(const QString& fileName);

// Writes "WriteTest"=1 into the section; true when that write succeeded.
bool CanWriteIniFile(const QString& fileName);
