// SPDX-License-Identifier: MIT
#include "uUserPrefs.h"

#include "frmMain.h"
#include "platform/IniFile.h"
#include "platform/IntSpinEdit.h"
#include "platform/ListBox.h"
#include "platform/RealSpinEdit.h"
#include "uConv.h"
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

void ApplyUserPrefs() {
    TfmMain& form = *fmMain;

    // 1. The number, formatted with the field's decimals of the moment (still the layout's four);
    //    its change handler copies the number shown back into PrefValue1.
    form.edValue1->setFloatValue(UserPrefs.PrefValue1);

    // 2. and 3. The decimals; the spinners bring them into 0 to 10, the handler re-formats.
    form.seEdValue1Precision->setValue(UserPrefs.PrefValue1Precision);
    form.seEdValue1PrecisionChange(form.seEdValue1Precision);
    form.seEdValue2Precision->setValue(UserPrefs.PrefValue2Precision);
    form.seEdValue1PrecisionChange(form.seEdValue2Precision);

    // 4. and 5. The units, right side first. A stored index that names no unit of the catalogue
    //    selects the first unit, as a first run does.
    for (std::uint8_t* index : {&UserPrefs.PrefValue2Index, &UserPrefs.PrefValue1Index}) {
        if (!uConv::IsValidUnit(*index)) {
            *index = 0;
        }
    }
    form.lstUnits2->setItemIndex(UserPrefs.PrefValue2Index);
    form.lstUnits1Click(form.lstUnits2);
    form.lstUnits1->setItemIndex(UserPrefs.PrefValue1Index);
    form.lstUnits1Click(form.lstUnits1);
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
