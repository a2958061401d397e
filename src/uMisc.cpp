// SPDX-License-Identifier: MIT
// Opening a document with the desktop's default program, and the program's two paths.
#include "uMisc.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <exception>

namespace uMisc {

namespace {

bool OpenWithDesktop(const QString& absoluteFilePath) {
    // A file URL goes to the desktop's opener as one argument: no shell parses the name.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(absoluteFilePath));
}

} // namespace

int ShellOpen(const QString& file, const QString& /*parameters*/, const QString& /*directory*/,
              int /*showCmd*/, const ShellOpener& opener) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists()) {
        return SE_ERR_FNF;
    }
    try {
        const QString path = info.absoluteFilePath();
        const bool started = opener ? opener(path) : OpenWithDesktop(path);
        return started ? ShellOpenStarted : SE_ERR_NOASSOC;
    } catch (const std::exception&) {
        return SE_ERR_NOASSOC; // the shell's result is the only report of a failure
    }
}

bool ShellOpenOk(const QString& file, int showCmd, const ShellOpener& opener) {
    return static_cast<unsigned>(ShellOpen(file, QString(), QString(), showCmd, opener)) > 32;
}

AppPaths PathsFromExe(const QString& exePath) {
    const qsizetype slash = exePath.lastIndexOf(u'/');
    const qsizetype dot = exePath.lastIndexOf(u'.');
    const QString stem = dot > slash ? exePath.first(dot) : exePath;
    return {exePath.first(slash + 1), stem + QStringLiteral(".ini")};
}

} // namespace uMisc
