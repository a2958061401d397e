// SPDX-License-Identifier: MIT
// Stands for the platform's application object and its standard error report.
#include "platform/system/Application.h"

#include <QFileInfo>
#include <QMessageBox>

#include <utility>

namespace platform {

Application::Application(int& argc, char** argv, ErrorReporter reporter)
    : QApplication(argc, argv), reporter_(std::move(reporter)) {}

bool Application::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowException(error);
        return false;
    }
}

bool Application::event(QEvent* event) {
    // Only the window system's request comes spontaneously; the quit that follows the last
    // window's close is the program's own.
    if (event->type() == QEvent::Quit && event->spontaneous()) {
        emit terminationRequested();
    }
    return QApplication::event(event);
}

void Application::ShowException(const std::exception& error, const ErrorReporter& reporter) {
    try {
        const QString title = Title();
        const QString text = ReportText(QString::fromUtf8(error.what()));
        if (reporter) {
            reporter(title, text);
        } else if (const auto* application = qobject_cast<Application*>(instance());
                   application != nullptr && application->reporter_) {
            application->reporter_(title, text);
        } else {
            ShowErrorBox(title, text);
        }
    } catch (const std::exception&) {
        // The report itself failed (out of memory, most likely): there is nowhere left to tell.
    }
}

void Application::ShowErrorBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, QString(), QMessageBox::Ok,
                    QApplication::activeWindow());
    // The text names things from outside (a file's path can hold any characters a folder's name
    // can): shown as it is, never read as markup that could draw or link.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.exec();
}

QString Application::ExeName() {
    return QCoreApplication::applicationFilePath();
}

QString Application::Title() {
    return TitleFromExe(ExeName());
}

QString Application::TitleFromExe(const QString& exePath) {
    const QString fileName = QFileInfo(exePath).fileName();
    const qsizetype dot = fileName.indexOf(u'.');
    const QString name = dot >= 0 ? fileName.first(dot) : fileName;
    return name.isEmpty() ? name : name.first(1) + name.sliced(1).toLower();
}

QString Application::ReportText(const QString& message) {
    if (!message.isEmpty() && message.back() > QChar(u'.')) {
        return message + u'.';
    }
    return message;
}

} // namespace platform
