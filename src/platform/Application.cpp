// SPDX-License-Identifier: MIT
// Stands for the platform's application object and its standard error report.
#include "Application.h"

#include <QFileInfo>
#include <QMessageBox>

#include <utility>

namespace platform {

namespace {

void ShowErrorBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Blocks in a nested event loop until the box is closed; events delivered meanwhile pass
    // through notify again.
    box.exec();
}

// Returned by reference so that SetErrorReporter can assign through it; the message box is in
// place from the first use.
Application::ErrorReporter& CurrentReporter() {
    static Application::ErrorReporter reporter = ShowErrorBox;
    return reporter;
}

QString& ExeNameOverride() {
    static QString exeName;
    return exeName;
}

} // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Only exceptions derived from std::exception are turned into a report; anything else thrown
    // by a handler passes through.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

void Application::ShowException(const std::exception& error) {
    // Building the title and text is inside the try as well, so a failure there cannot escape into
    // notify.
    try {
        CurrentReporter()(Title(), ReportText(QString::fromUtf8(error.what())));
    } catch (const std::exception&) {
        // The report itself failed (out of memory, most likely): there is nowhere left to tell.
    }
}

QString Application::ExeName() {
    const QString& exeName = ExeNameOverride();
    return exeName.isEmpty() ? QCoreApplication::applicationFilePath() : exeName;
}

void Application::SetExeName(const QString& exePath) {
    ExeNameOverride() = exePath;
}

QString Application::Title() {
    return TitleFromExe(ExeName());
}

QString Application::TitleFromExe(const QString& exePath) {
    const QString fileName = QFileInfo(exePath).fileName();
    const qsizetype dot = fileName.indexOf(u'.');
    const QString name = dot >= 0 ? fileName.first(dot) : fileName;
    // The first dot may be the first character: ".tool" leaves an empty name, for which first(1)
    // would be out of range.
    return name.isEmpty() ? name : name.first(1) + name.sliced(1).toLower();
}

QString Application::ReportText(const QString& message) {
    // The empty check must come first, since back() needs a character. Digits sort after the full
    // stop, so "code 5" becomes "code 5.".
    if (!message.isEmpty() && message.back() > QChar(u'.')) {
        return message + u'.';
    }
    return message;
}

void Application::SetErrorReporter(ErrorReporter reporter) {
    // Calling an empty std::function throws std::bad_function_call, which ShowException would
    // swallow, and the report would be lost unseen.
    CurrentReporter() = reporter ? std::move(reporter) : ErrorReporter(ShowErrorBox);
}

} // namespace platform
