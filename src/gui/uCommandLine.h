// SPDX-License-Identifier: MIT
// What the program does with its command line before any window: --help and --version answered on
// standard output, and a missing display told in one French line rather than by Qt's abort.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace uCommandLine {

enum class StartRequest {
    Window,  // the usual start: every argument but the two options below is ignored
    Help,    // "--help" or "-h": the usage, then exit 0
    Version, // "--version" or "-V": the version, then exit 0
};

// The first of the two options in `arguments` (the program's name first, as argv has it) wins.
StartRequest ReadStartRequest(const QStringList& arguments);

// The usage text: what the program is, that it takes no other arguments, the preferences file and
// the read-me it would use (given), and the manual page.
QString HelpText(const QString& prefsFileName, const QString& readmeFileName);

// "voltaris 1.2.3".
QString VersionText();

// The line written on standard error when there is no display to open the window on.
QString NoDisplayText();

// Whether a platform to draw on is named: QT_QPA_PLATFORM, a "-platform" argument, an X display
// (DISPLAY) or a Wayland one (WAYLAND_DISPLAY). `environment` gives a variable's value.
bool DisplayNamed(const QStringList& arguments,
                  const std::function<QString(const char*)>& environment);

// Until it goes, a fatal message of Qt (no platform could be opened: a display named but not
// there) writes NoDisplayText() and ends the program with exit code 1, without a core; the
// warnings that come meanwhile are held and handed on when it goes, unless the program ended.
class NoDisplayGuard {
public:
    NoDisplayGuard();
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard&) = delete;
    NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
};

// Writes `text` to the standard stream (1 or 2) in UTF-8, at once.
void WriteOut(int stream, const QString& text);

} // namespace uCommandLine
