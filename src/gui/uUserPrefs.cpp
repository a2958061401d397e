// SPDX-License-Identifier: MIT
// The user's preferences.
#include "gui/uUserPrefs.h"

#include "core/uRes.h"
#include "platform/prefsfile/IniFile.h"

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
    // The write test and the five values in one replacement of the file: a close cut short, or two
    // instances closing at once, leave one instance's whole set, old or new, never a mix. A file
    // that cannot be written at all is silently not saved; a write failing on the way (a full disk)
    // goes to the caller, and the close query then does not close.
    const auto integer = [](std::uint8_t value) {
        return QString::fromStdString(numtext::FormatInteger(value));
    };
    const auto key = [](std::string_view name) {
        return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    };
    platform::IniFile ini(fileName);
    try {
        ini.WriteEntries(SUserPrefsSection,
                         {{key(uRes::SKeyWriteTest), QStringLiteral("1")},
                          {key(uRes::SKeyValue1Precision), integer(prefs.PrefValue1Precision)},
                          {key(uRes::SKeyValue2Precision), integer(prefs.PrefValue2Precision)},
                          {key(uRes::SKeyValue1Index), integer(prefs.PrefValue1Index)},
                          {key(uRes::SKeyValue2Index), integer(prefs.PrefValue2Index)},
                          {key(uRes::SKeyValue1), QString::fromStdString(numtext::FormatGeneral(
                                                      prefs.PrefValue1, format))}});
    } catch (const platform::IniWriteError& error) {
        if (error.reason() != platform::IniWriteError::Reason::Unwritable) {
            throw;
        }
    }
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
