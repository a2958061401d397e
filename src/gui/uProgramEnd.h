// SPDX-License-Identifier: MIT
// The ways the program is ended without the user, each brought to the main window's EndProgram,
// and the last save when the display's connection breaks and Qt's platform plugin exits by itself.
#pragma once

#include <QObject>

class TfmMain;

namespace platform {
class Application;
class TerminationSignals;
class WindowLossWatch;
} // namespace platform

// While it lives: SIGTERM, SIGINT and SIGHUP (after `termination`'s hand-over), the session
// manager's commit and its last word, the event loop's end by anyone else's request, and the window
// destroyed by another program all end the program through `window`'s EndProgram; and a process
// exit from inside the event loop (Qt's "The X11 connection broke") runs the window's SaveAtEnd
// first. Make it once the window exists, before its first show.
class ProgramEnds : public QObject {
public:
    ProgramEnds(platform::Application& application, platform::TerminationSignals& termination,
                TfmMain& window);
    ~ProgramEnds() override; // a later exit saves nothing

    ProgramEnds(const ProgramEnds&) = delete;
    ProgramEnds& operator=(const ProgramEnds&) = delete;

private:
    platform::WindowLossWatch* windowLoss_ = nullptr;
};
