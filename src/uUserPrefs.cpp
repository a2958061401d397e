// SPDX-License-Identifier: MIT
#include "uUserPrefs.h"

#include "IniFile.h"
#include "uRes.h"

#include <exception>

TUserPrefs UserPrefs;

namespace {

// An integer of the file kept by its low eight bits: 260 is 4, -1 is 255.
std::uint8_t LowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

void LoadUserPrefs(const QString& fileName) {
    {
        // Each value goes into its field as soon as it is read: an error leaves those read before.
        const platform::IniFile ini(fileName);
        UserPrefs.PrefValue1Precision =
            LowByte(ini.ReadInteger(SUserPrefsSection, uRes::SKeyValue1Precision, 4));
        UserPrefs.PrefValue2Precision =
            LowByte(ini.ReadInteger(SUserPrefsSection, uRes::SKeyValue2Precision, 4));
        UserPrefs.PrefValue1Index =
            LowByte(ini.ReadInteger(SUserPrefsSection, uRes::SKeyValue1Index, 0));
        UserPrefs.PrefValue2Index =
            LowByte(ini.ReadInteger(SUserPrefsSection, uRes::SKeyValue2Index, 0));
        UserPrefs.PrefValue1 = ini.ReadFloat(SUserPrefsSection, uRes::SKeyValue1, 1.0);
    }
    ApplyUserPrefs();
}

void SaveUserPrefs(const QString& fileName) {
    if (!CanWriteIniFile(fileName)) {
        return;
    }
    // A write failing from here on goes to the caller: the close query then does not close.
    platform::IniFile ini(fileName);
    ini.WriteInteger(SUserPrefsSection, uRes::SKeyValue1Precision, UserPrefs.PrefValue1Precision);
    ini.WriteInteger(SUserPrefsSection, uRes::SKeyValue2Precision, UserPrefs.PrefValue2Precision);
    ini.WriteInteger(SUserPrefsSection, uRes::SKeyValue1Index, UserPrefs.PrefValue1Index);
    ini.WriteInteger(SUserPrefsSection, uRes::SKeyValue2Index, UserPrefs.PrefValue2Index);
    ini.WriteFloat(SUserPrefsSection, uRes::SKeyValue1, UserPrefs.PrefValue1);
}

bool CanWriteIniFile(const QString& fileName) {
    platform::IniFile ini(fileName);
    try {
        ini.WriteBool(SUserPrefsSection, uRes::SKeyWriteTest, true);
        return true;
    } catch (const std::exception&) {
        return false; // a file that cannot be written is silently not saved
    }
}
