// SPDX-License-Identifier: MIT
// A process that does what the window does with its preferences file: loads it, prints the unit
// index it read, and saves a record of its own. For tests that run it as another user.
#include "gui/uUserPrefs.h"
#include "platform/prefsfile/IniWriteError.h"

#include <QFile>

#include <cstdio>

// prefs_saver FILE: prints "Value1Index=<n>" as loaded; exit code 0 once saved or silently not
// saved (a file that cannot be written), 2 when the save failed on the way, 3 on a bad command.
int main(int argc, char** argv) {
    if (argc != 2) {
        return 3;
    }
    const QString fileName = QFile::decodeName(argv[1]);
    const numtext::NumberFormat format;
    TUserPrefs prefs;
    LoadUserPrefs(fileName, prefs, format);
    std::printf("Value1Index=%d\n", int(prefs.PrefValue1Index));
    std::fflush(stdout);
    prefs = {6, 7, 8, 9, 0.5};
    try {
        SaveUserPrefs(fileName, prefs, format);
    } catch (const platform::IniWriteError&) {
        return 2;
    }
    return 0;
}
