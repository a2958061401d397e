// SPDX-License-Identifier: MIT
// Opening a document with the desktop's default program, and the program's paths worked out from
// the executable's own path and the layout it was installed in.
#pragma once

#include <QString>

#include <functional>

namespace uMisc {

// Window-show command for a normal window. The desktop decides how the opened program's window
// shows, so the command is accepted for the contract and not passed on.
inline constexpr int SW_SHOWNORMAL = 1;

// ShellOpen results: above 32 is success, 0 to 32 are error codes.
inline constexpr int ShellOpenStarted = 42;
inline constexpr int SE_ERR_FNF = 2;      // the file does not exist; nothing was started
inline constexpr int SE_ERR_NOASSOC = 31; // the desktop could not open it

// What hands an existing file's absolute path to the desktop; true when the desktop took it.
// An empty one goes through QDesktopServices (needs the GUI application object); tests give their
// own so that no desktop program is ever started.
using ShellOpener = std::function<bool(const QString& absoluteFilePath)>;

// Called from the event loop when the desktop's opener took the file but then failed (xdg-open's
// exit code 4: no program for the file's kind), which it tells only when it ends.
using OpenFailed = std::function<void()>;

// The desktop's own opener: xdg-open when it is there, started without a shell and watched until
// it ends (a non-zero exit code or a crash calls `failedLater`; a still running xdg-open is never
// ended by the program's end); else QDesktopServices. True when it was started.
bool OpenWithDesktop(const QString& absoluteFilePath, const OpenFailed& failedLater = {});

// Opens `file` with the desktop's default program for its kind (through `opener`), without a
// shell in between and without waiting for that program. The desktop's opener takes one
// document, so `parameters` and `directory` (empty texts where none is wanted) are not handed on.
// `failedLater` is handed to the desktop's own opener (an empty `opener`). Never throws.
int ShellOpen(const QString& file, const QString& parameters, const QString& directory, int showCmd,
              const ShellOpener& opener = {}, const OpenFailed& failedLater = {});

// ShellOpen with empty parameters and directory; true when the result read as unsigned is above 32.
bool ShellOpenOk(const QString& file, int showCmd, const ShellOpener& opener = {},
                 const OpenFailed& failedLater = {});

struct AppPaths {
    QString AppPath;     // up to and including the last "/"; empty when there is none
    QString IniFileName; // the path with the file name's extension replaced by ".ini"
};

// The two paths from the executable's full path (QCoreApplication::applicationFilePath()).
// The extension starts at the last dot of the file name, whatever comes before it: a file name
// beginning with its only dot, as ".voltaris", gives ".ini".
AppPaths PathsFromExe(const QString& exePath);

// The read-me that "Lisez-moi" opens, and where an installed copy lies from the executable's
// folder.
inline constexpr char ReadmeName[] = "A_Lire.txt";
inline constexpr char InstalledDocFolder[] = "../share/doc/voltaris/";

// True for the portable layout: a folder that holds the executable together with the read-me (the
// build folder, the portable archive), where the program keeps its files beside itself. Anything
// else is an installed layout, whose executable's folder the user usually cannot write.
bool IsPortableLayout(const QString& appPath);

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else ".config" in
// the home folder ($HOME when it is an absolute path, else the account's home in the password
// database); empty when there is none.
QString UserConfigFolder();

// The user's preferences file of an installed layout, "voltaris/voltaris.ini" in the user's
// configuration folder; empty when there is no such folder.
QString UserIniFileName();

// The preferences file: `paths.IniFileName` in the portable layout, and in an installed one when a
// file of that name is already there (an administrator's choice); `userIniFileName` otherwise, so
// that nothing is ever created beside an installed executable.
QString PrefsFileName(const AppPaths& paths, const QString& userIniFileName);

// The read-me beside the executable when it is there, else the installed copy found relative to
// the executable's folder (so that a staged or moved installation finds its own), else the name
// beside the executable, which does not exist.
QString ReadmeFileName(const QString& appPath);

} // namespace uMisc
