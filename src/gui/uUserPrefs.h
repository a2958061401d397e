// SPDX-License-Identifier: MIT
// The user's preferences: five settings of the conversion panel carried from one run to the next in
// the section "UserPrefs" of the program's INI file. The panel's handlers keep the record current;
// this module reads the file into a record while the window is created and writes the record at
// every close query. It knows nothing of the window.
#pragma once

#include "engine/numtext.h"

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

// The section that holds the preferences.
inline constexpr char SUserPrefsSection[] = "UserPrefs";

// Reads the five entries into `prefs`, each as soon as it is read: an error leaves those read
// before it. The real value is read with `format`'s decimal separator.
void LoadUserPrefs(const QString& fileName, TUserPrefs& prefs, const numtext::NumberFormat& format);

// Writes "WriteTest"=1 and `prefs` into the file in one replacement (the write test and the save
// at once): a file that cannot be written at all is silently not saved; a write failing on the way
// (a full disk) throws IniWriteError. Makes no folder: the caller makes the user's configuration
// folder.
void SaveUserPrefs(const QString& fileName, const TUserPrefs& prefs,
                   const numtext::NumberFormat& format);

// The write test alone: writes "WriteTest"=1 into the section; true when that write succeeded.
bool CanWriteIniFile(const QString& fileName);
