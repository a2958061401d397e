// SPDX-License-Identifier: MIT
// What every GUI suite shares: the offscreen platform unless one is asked for, an application
// object whose error reports are recorded, a failure on any dialog that the test did not expect,
// controls found by objectName, and a main window whose preferences lie in a temporary folder.
#pragma once

#include "platform/system/Application.h"

#include <QDialog>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace guitest {

// Every report that reached the standard error report, as "title:text", until a test takes them.
inline QStringList& Reports() {
    static QStringList reports;
    return reports;
}

inline QStringList TakeReports() {
    QStringList taken;
    taken.swap(Reports());
    return taken;
}

// While one lives, modal dialogs are the test's business (an about box it opens, say).
class ExpectDialogs {
public:
    ExpectDialogs() { ++Depth(); }
    ~ExpectDialogs() { --Depth(); }
    ExpectDialogs(const ExpectDialogs&) = delete;
    ExpectDialogs& operator=(const ExpectDialogs&) = delete;

    static bool Active() { return Depth() > 0; }

private:
    static int& Depth() {
        static int depth = 0;
        return depth;
    }
};

// Fails the running test on any dialog shown outside an ExpectDialogs scope, and closes it so
// that the test goes on instead of waiting for a click that never comes.
class DialogWatch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !ExpectDialogs::Active()) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog != nullptr) {
                const QString name = QString::fromLatin1(dialog->metaObject()->className()) + u' ' +
                                     dialog->windowTitle();
                QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: ") + name), __FILE__,
                             __LINE__);
                QTimer::singleShot(0, dialog, &QDialog::reject);
            }
        }
        return false;
    }
};

// The control of `root` named `name`; a failure of the test when there is none.
template <typename T> T* Find(const QObject* root, const char* name) {
    T* control = root->findChild<T*>(QLatin1String(name));
    if (control == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("no control named %1").arg(QLatin1String(name))),
                     __FILE__, __LINE__);
    }
    return control;
}

// Brings the pointer onto `point` of `widget` through the window system, gliding the last few
// pixels as a hand does, as a user's pointer does before a click. A menu takes a click that no
// movement came before for the end of the press that opened it, and closes (Qt 6.8).
inline void PointTo(QWidget* widget, QPoint point) {
    QWindow* window = widget->window()->windowHandle();
    const QPoint inWindow = widget->mapTo(widget->window(), point);
    for (int left = 8; left >= 0; --left) {
        QTest::mouseMove(window, inWindow - QPoint(left, 0));
    }
}

// A folder of the test's own that stands for the program's folder: the main window started on
// ExeName() keeps its preferences file there, never beside the test's executable. It holds the
// read-me, as a portable folder does, so that the file is not looked for in the user's folder.
class ProgramFolder {
public:
    ProgramFolder() {
        QVERIFY(dir_.isValid());
        QFile readme(FilePath(QStringLiteral("A_Lire.txt")));
        QVERIFY(readme.open(QIODevice::WriteOnly));
    }

    QString ExeName() const { return dir_.filePath(QStringLiteral("voltaris")); }
    QString IniFileName() const { return dir_.filePath(QStringLiteral("voltaris.ini")); }
    QString FilePath(const QString& name) const { return dir_.filePath(name); }
    QString Path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// The main of a GUI suite: offscreen unless QT_QPA_PLATFORM says otherwise, 96 dpi as QTEST_MAIN
// sets it, reports recorded, unexpected dialogs failed. The suite is made once the application
// object is there, so that it may hold widgets.
template <typename Suite> int RunSuite(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    platform::Application application(argc, argv, [](const QString& title, const QString& text) {
        Reports() << title + u':' + text;
    });
    QApplication::setAttribute(Qt::AA_Use96Dpi, true);
    DialogWatch watch;
    application.installEventFilter(&watch);
    Suite suite;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&suite, argc, argv);
}

} // namespace guitest

// In place of QTEST_MAIN in a GUI suite.
#define VOLTARIS_GUI_TEST_MAIN(TestClass)                                                          \
    int main(int argc, char** argv) {                                                              \
        return guitest::RunSuite<TestClass>(argc, argv);                                           \
    }
