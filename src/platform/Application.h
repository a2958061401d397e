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
    Application(int& argc, char** argv);

    // Delivers the event; a std::exception leaving its handler goes to ShowException, and the
    // event counts as not handled.
    bool notify(QObject* receiver, QEvent* event) override;

    // The standard error report: a box with the error icon, one OK button, Title() as its title and
    // ReportText(what()) as its text, shown modally. Never throws.
    static void ShowException(const std::exception& error);

    // The executable's full path (QCoreApplication::applicationFilePath(), a symbolic link resolved
    // to the real file). Tests that start the main window set a path in a folder of their own, so
    // that the preferences file lies there; an empty path puts the real one back.
    static QString ExeName();
    static void SetExeName(const QString& exePath);

    // The application title: the executable's file name up to its first dot, every letter after
    // the first in lower case ("VOLTARIS.2.bin" gives "Voltaris", "voltaris" stays as it is).
    static QString Title();
    static QString TitleFromExe(const QString& exePath);

    // The error's message with a full stop appended when its last character comes after "." in
    // character order ("x" gets one; "x.", "x!", "x)" and "" get none).
    static QString ReportText(const QString& message);

    // What shows a report; tests put their own in place so that no modal box waits for a click.
    // An empty function puts the message box back.
    using ErrorReporter = std::function<void(const QString& title, const QString& text)>;
    static void SetErrorReporter(ErrorReporter reporter);
};

} // namespace platform
