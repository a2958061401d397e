// SPDX-License-Identifier: MIT
// The program block: the application, the regional number settings, the main window, the loop.
#include "gui/frmMain.h"
#include "gui/uAppIcon.h"
#include "gui/uProgramEnd.h"
#include "platform/controls/FontSubstitutes.h"
#include "platform/system/AppStyle.h"
#include "platform/system/Application.h"
#include "platform/system/QtTranslation.h"
#include "platform/system/SessionBus.h"
#include "platform/system/TerminationSignals.h"

#include <chrono>
#include <memory>

int main(int argc, char* argv[]) {
    // From the first instruction on, an end-of-program signal is remembered rather than killing the
    // program with nothing saved; it is acted on once the window exists (below).
    platform::TerminationSignals::catchFromNow();
    // Whatever the start-up or a dialog then waits on, such a signal ends the program within a
    // couple of seconds: the event loop's own handling (below) saves first, long before.
    platform::TerminationSignals::endAtLatest(std::chrono::seconds(3));
    // A session bus that takes the connection and never answers would hold the window's
    // construction for good (Qt's accessibility bridge asks it): the program then does without.
    platform::SessionBus::DoWithoutIfSilent(std::chrono::seconds(2));

    // The menu bar stays inside the window on every desktop: no desktop-wide menu is looked for,
    // which would cost a call over the session bus while the window is built.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    platform::Application application(argc, argv);
    // Without the translation the program starts all the same, with Qt's texts in English.
    platform::InstallQtFrench();
    // The installed desktop entry's id, by which a desktop matches the window with its menu entry
    // and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.voltaris.Voltaris"));
    platform::AppStyle::install();
    AppIconAtFirstShow appIcon;
    platform::InstallFontSubstitutes();

    platform::TerminationSignals terminationSignals;

    const auto window = std::make_unique<TfmMain>();

    // The user's close keeps the window when the save fails and says so; every other end (the
    // signals, the session's end, the window or the display lost) saves and ends regardless.
    const ProgramEnds ends(application, terminationSignals, *window);

    // The hand-over: what came while the program started saves and ends before the window is ever
    // shown; what comes from now on reaches EndProgram through the event loop.
    if (terminationSignals.handOver() != 0) {
        return window->SaveAtEnd() ? 0 : 1;
    }
    window->show();
    return QApplication::exec();
}
