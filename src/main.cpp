// SPDX-License-Identifier: MIT
// The program block: the application, the regional number settings, the main window, the loop.
#include "frmMain.h"
#include "platform/FontSubstitutes.h"
#include "platform/RegionalSettings.h"
#include "uAppIcon.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    platform::InstallFontSubstitutes();
    application.setWindowIcon(AppIcon());
    platform::LoadRegionalSettings();
    const auto window = std::make_unique<TfmMain>();
    window->show();
    return QApplication::exec();
}
