// SPDX-License-Identifier: MIT
// The program block: the application, the regional number settings, the main window, the loop.
#include "gui/frmMain.h"
#include "gui/uAppIcon.h"
#include "gui/uCommandLine.h"
#include "gui/uMisc.h"
#include "gui/uProgramEnd.h"
#include "platform/controls/FontSubstitutes.h"
#include "platform/system/AppStyle.h"
#include "platform/system/Application.h"
#include "platform/system/QtTranslation.h"
#include "platform/system/SessionBus.h"
#include "platform/system/TerminationSignals.h"

#include <chrono>
#include <memory>

namespace {

QStringList Arguments(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

// --help and --version: answered without a window and without reading or writing the
// preferences, with or without a display.
int Answer(uCommandLine::StartRequest request, int argc, char* argv[]) {
    if (request == uCommandLine::StartRequest::Version) {
        uCommandLine::WriteOut(1, uCommandLine::VersionText());
        return 0;
    }
    // The application object of no platform, for the executable's path.
    const QCoreApplication application(argc, argv);
    const uMisc::AppPaths paths = uMisc::PathsFromExe(QCoreApplication::applicationFilePath());
    uCommandLine::WriteOut(
        1, uCommandLine::HelpText(uMisc::PrefsFileName(paths, uMisc::UserIniFileName()),
                                  uMisc::ReadmeFileName(paths.AppPath)));
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // From the first instruction on, an end-of-program signal is remembered rather than killing the
    // program with nothing saved; it is acted on once the window exists (below). The answers to
    // --help and --version and the word on a missing display end the program at once anyway.
    platform::TerminationSignals::catchFromNow();
    const QStringList arguments = Arguments(argc, argv);
    if (const auto request = uCommandLine::ReadStartRequest(arguments);
        request != uCommandLine::StartRequest::Window) {
        return Answer(request, argc, argv);
    }
    if (!uCommandLine::DisplayNamed(
            arguments, [](const char* name) { return QString::fromLocal8Bit(qgetenv(name)); })) {
        uCommandLine::WriteOut(2, uCommandLine::NoDisplayText());
        return 1;
    }

    // Whatever the start-up or a dialog then waits on, such a signal ends the program within a
    // couple of seconds: the event loop's own handling (below) saves first, long before.
    platform::TerminationSignals::endAtLatest(std::chrono::seconds(3));
    // A session bus that takes the connection and never answers would hold the window's
    // construction for good (Qt's accessibility bridge asks it): the program then does without.
    platform::SessionBus::DoWithoutIfSilent(std::chrono::seconds(2));

    // The menu bar stays inside the window on every desktop: no desktop-wide menu is looked for,
    // which would cost a call over the session bus while the window is built.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // A display named but not there ends the program in the same words.
    auto noDisplay = std::make_unique<uCommandLine::NoDisplayGuard>();
    platform::Application application(argc, argv);
    noDisplay.reset();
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
