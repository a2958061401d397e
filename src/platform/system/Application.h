// SPDX-License-Identifier: MIT
// Stands for the platform's application object: a QApplication that catches an error escaping any
// event handler, shows it in the standard error report and lets the program carry on.
#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

namespace platform {

class Application : public QApplication {
    Q_OBJECT

public:
    // What shows a report; an empty one is the message box. Tests give their own, so that no
    // modal box waits for a click.
    using ErrorReporter = std::function<void(const QString& title, const QString& text)>;

    Application(int& argc, char** argv, ErrorReporter reporter = {});

    // Delivers the event; a std::exception leaving its handler goes to ShowException, and the
    // event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;

signals:
    // The window system asks the program to end (the session manager's last word at log-off),
    // before Qt closes the windows for it.
    void terminationRequested();

public:
    // The standard error report: Title() as its title and ReportText(what()) as its text, given
    // to `reporter`, else to the running Application's reporter, else shown in a box with the
    // error icon and one OK button, modally. Never throws.
    static void ShowException(const std::exception& error, const ErrorReporter& reporter = {});

    // The message box of the standard error report, shown modally.
    static void ShowErrorBox(const QString& title, const QString& text);

    // The executable's full path (QCoreApplication::applicationFilePath(), a symbolic link resolved
    // to the real file).
    static QString ExeName();

    // The application title: the executable's file name up to its first dot, every letter after
    // the first in lower case ("VOLTARIS.2.bin" gives "Voltaris", "voltaris" stays as it is).
    static QString Title();
    static QString TitleFromExe(const QString& exePath);

    // The error's message with a full stop appended when its last character comes after "." in
    // character order ("x" gets one; "x.", "x!", "x)" and "" get none).
    static QString ReportText(const QString& message);

protected:
    bool event(QEvent* event) override;

private:
    ErrorReporter reporter_;
};

} // namespace platform
