// SPDX-License-Identifier: MIT
// Opening a document with the desktop's default program, and the program's paths.
#include "gui/uMisc.h"

#include "platform/prefsfile/FileSystem.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <exception>

namespace uMisc {

bool OpenWithDesktop(const QString& absoluteFilePath, const OpenFailed& failedLater) {
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        // A file URL goes to the desktop's opener as one argument: no shell parses the name.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(absoluteFilePath));
    }
    // xdg-open may run the text viewer in the foreground and end only with it: the process has no
    // parent, so that the program's end never ends the user's viewer with it.
    auto* process = new QProcess;
    process->setProgram(xdgOpen);
    process->setArguments({absoluteFilePath});
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(process, &QProcess::finished, process,
                     [process, failedLater](int exitCode, QProcess::ExitStatus status) {
                         process->deleteLater();
                         if ((status != QProcess::NormalExit || exitCode != 0) && failedLater) {
                             failedLater();
                         }
                     });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

int ShellOpen(const QString& file, const QString& /*parameters*/, const QString& /*directory*/,
              int /*showCmd*/, const ShellOpener& opener, const OpenFailed& failedLater) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists()) {
        return SE_ERR_FNF;
    }
    try {
        const QString path = info.absoluteFilePath();
        const bool started = opener ? opener(path) : OpenWithDesktop(path, failedLater);
        return started ? ShellOpenStarted : SE_ERR_NOASSOC;
    } catch (const std::exception&) {
        return SE_ERR_NOASSOC; // the shell's result is the only report of a failure
    }
}

bool ShellOpenOk(const QString& file, int showCmd, const ShellOpener& opener,
                 const OpenFailed& failedLater) {
    return static_cast<unsigned>(
               ShellOpen(file, QString(), QString(), showCmd, opener, failedLater)) > 32;
}

AppPaths PathsFromExe(const QString& exePath) {
    const qsizetype slash = exePath.lastIndexOf(u'/');
    const qsizetype dot = exePath.lastIndexOf(u'.');
    const QString stem = dot > slash ? exePath.first(dot) : exePath;
    return {exePath.first(slash + 1), stem + QStringLiteral(".ini")};
}

bool IsPortableLayout(const QString& appPath) {
    return QFileInfo(appPath + QLatin1String(ReadmeName)).isFile();
}

QString UserConfigFolder() {
    // A relative path in XDG_CONFIG_HOME is no valid one and is ignored, rather than taken from
    // whatever folder the program was started in.
    const QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (QDir::isAbsolutePath(configHome)) {
        return QDir::cleanPath(configHome);
    }
    // Without HOME (a service, root's cron), the account's own home rather than the root folder.
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) {
        home = platform::fs::AccountHome();
    }
    return QDir::isAbsolutePath(home)
               ? QDir(QDir::cleanPath(home)).filePath(QStringLiteral(".config"))
               : QString();
}

QString UserIniFileName() {
    const QString folder = UserConfigFolder();
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/voltaris/voltaris.ini");
}

QString PrefsFileName(const AppPaths& paths, const QString& userIniFileName) {
    if (IsPortableLayout(paths.AppPath) || QFileInfo(paths.IniFileName).isFile()) {
        return paths.IniFileName;
    }
    return userIniFileName;
}

QString ReadmeFileName(const QString& appPath) {
    const QString beside = appPath + QLatin1String(ReadmeName);
    if (QFileInfo(beside).isFile() || appPath.isEmpty()) {
        return beside;
    }
    const QString installed =
        QDir::cleanPath(appPath + QLatin1String(InstalledDocFolder) + QLatin1String(ReadmeName));
    return QFileInfo(installed).isFile() ? installed : beside;
}

} // namespace uMisc
