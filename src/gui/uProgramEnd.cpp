// SPDX-License-Identifier: MIT
// The ways the program is ended without the user.
#include "gui/uProgramEnd.h"

#include "gui/frmMain.h"
#include "platform/system/Application.h"
#include "platform/system/TerminationSignals.h"
#include "platform/system/WindowLossWatch.h"

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <atomic>
#include <cstdlib>

namespace {

// The window whose preferences a process exit from inside the event loop saves; null when none.
std::atomic<TfmMain*> WindowAtExit{nullptr};

extern "C" void SaveAtProcessExit() {
    // Qt's xcb plugin calls exit() when the display's connection breaks (the X server gone, or
    // the client killed by it): the event loop never returns, but the process's exit handlers run
    // on the thread that called exit(), the event loop's.
    if (TfmMain* window = WindowAtExit.exchange(nullptr); window != nullptr) {
        window->SaveAtEnd();
    }
}

} // namespace

ProgramEnds::ProgramEnds(platform::Application& application,
                         platform::TerminationSignals& termination, TfmMain& window) {
    TfmMain* const form = &window;
    connect(&termination, &platform::TerminationSignals::received, form, &TfmMain::EndProgram);
    connect(&application, &platform::Application::terminationRequested, form, &TfmMain::EndProgram);
#if QT_CONFIG(sessionmanager)
    // The log-off or shut-down: saved, and never cancelled, whatever the save did.
    connect(&application, &QGuiApplication::commitDataRequest, form,
            [form](QSessionManager& /*manager*/) { form->EndProgram(); });
#endif
    // The loop ended by someone else's request: save what a close did not.
    connect(&application, &QCoreApplication::aboutToQuit, form, [form] { form->SaveAtEnd(); });

    windowLoss_ = new platform::WindowLossWatch(window, this);
    connect(windowLoss_, &platform::WindowLossWatch::lost, form, &TfmMain::EndProgram);

    static const bool registered = std::atexit(SaveAtProcessExit) == 0;
    if (registered) {
        WindowAtExit = form;
    }
}

ProgramEnds::~ProgramEnds() {
    WindowAtExit = nullptr;
}
