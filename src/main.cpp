// SPDX-License-Identifier: MIT
// The program block: the application, the regional number settings, the main window, the loop.
#include "gui/frmMain.h"
#include "gui/uAppIcon.h"
#include "platform/controls/FontSubstitutes.h"
#include "platform/system/AppStyle.h"
#include "platform/system/Application.h"
#include "platform/system/QtTranslation.h"
#include "platform/system/TerminationSignals.h"

#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include <memory>

int main(int argc, char* argv[]) {
    // From the first instruction on, an end-of-program signal is remembered rather than killing the
    // program with nothing saved; it is acted on once the window exists (below).
    platform::TerminationSignals::catchFromNow();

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

    // Every way of ending the program closes the window the normal way, which saves the
    // preferences first.
    QObject::connect(&terminationSignals, &platform::TerminationSignals::received, window.get(),
                     &TfmMain::CloseWindow);
#if QT_CONFIG(sessionmanager)
    // The session's log-off or shut-down: the answer is whether the window closed.
    QObject::connect(&application, &QGuiApplication::commitDataRequest, window.get(),
                     [&window](QSessionManager& manager) {
                         if (!window->CloseWindow()) {
                             manager.cancel();
                         }
                     });
#endif

    // The hand-over: what came while the program started closes the window the normal way, saving,
    // before it is ever shown; what comes from now on reaches CloseWindow through the event loop.
    // A close refused (the save failed and said so) leaves the window to be shown as usual.
    if (terminationSignals.handOver() != 0 && window->CloseWindow()) {
        return 0;
    }
    window->show();
    QApplication::exec();
    return 0;
}
