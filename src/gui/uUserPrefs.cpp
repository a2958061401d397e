// SPDX-License-Identifier: MIT
// The user's preferences.
#include "gui/uUserPrefs.h"

#include "core/uRes.h"
#include "platform/prefsfile/IniFile.h"

#include <QDir>
#include <QFileInfo>

#include <exception>

namespace {

// An integer of the file kept by its low eight bits: 260 is 4, -1 is 255.
std::uint8_t LowByte(std::int32_t value) {
    return static_cast<std::uint8_t>(value);
}

} // namespace

void LoadUserPrefs(const QString& fileName, TUserPrefs& prefs,
                   const numtext::NumberFormat& format) {
    const platform::IniFile ini(fileName);
    prefs.PrefValue1Precision =
        LowByte(ini.ReadInteger(SUserPrefsSection, uRes::SKeyValue1Precision, 4));
    prefs.PrefValue2Precision =
        LowByte(ini.ReadInteger(SUserPrefsSection, uRes::SKeyValue2Precision, 4));
    prefs.PrefValue1Index = LowByte(ini.ReadInteger(SUserPrefsSection, uRes::SKeyValue1Index, 0));
    prefs.PrefValue2Index = LowByte(ini.ReadInteger(SUserPrefsSection, uRes::SKeyValue2Index, 0));
    prefs.PrefValue1 = ini.ReadFloat(SUserPrefsSection, uRes::SKeyValue1, 1.0, format);
}

void SaveUserPrefs(const QString& fileName, const TUserPrefs& prefs,
                   const numtext::NumberFormat& format) {
    // The user's configuration folder of an installed program is made on the first save; a
    // folder that cannot be made fails the write test below.
    if (!fileName.isEmpty()) {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
    }
    if (!CanWriteIniFile(fileName)) {
        return;
    }
    // A write failing from here on goes to the caller: the close query then does not close.
    platform::IniFile ini(fileName);
    ini.WriteInteger(SUserPrefsSection, uRes::SKeyValue1Precision, prefs.PrefValue1Precision);
    ini.WriteInteger(SUserPrefsSection, uRes::SKeyValue2Precision, prefs.PrefValue2Precision);
    ini.WriteInteger(SUserPrefsSection, uRes::SKeyValue1Index, prefs.PrefValue1Index);
    ini.WriteInteger(SUserPrefsSection, uRes::SKeyValue2Index, prefs.PrefValue2Index);
    ini.WriteFloat(SUserPrefsSection, uRes::SKeyValue1, prefs.PrefValue1, format);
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
