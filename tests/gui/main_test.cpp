// SPDX-License-Identifier: MIT
// The whole program's life: a copy of the real executable started in a folder of its own and asked
// to end by a signal, as a desktop session or a terminal asks, at moments from its very first
// instruction to long after its window is up. It must close its window the normal way, save its
// preferences beside itself and end with exit code 0.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <thread>

namespace {

const QString Executable = QStringLiteral(VOLTARIS_EXECUTABLE);

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return "<none>";
    }
    return file.readAll();
}

// The signals the process catches, from the kernel's own account of it.
std::uint64_t CaughtSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
        }
    }
    return 0;
}

// Waits, polling closely, until the process catches the signal: the earliest moment the program
// can act on it, before any of its own work.
bool WaitUntilCaught(qint64 pid, int signalNumber) {
    const std::uint64_t bit = std::uint64_t{1} << (signalNumber - 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((CaughtSignals(pid) & bit) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

const QByteArray FirstRunFile("[UserPrefs]\nWriteTest=1\nValue1precision=4\nValue2precision=4\n"
                              "Value1Index=0\nValue2Index=0\nValue1=1\n");

} // namespace

class TestMain : public QObject {
    Q_OBJECT

private slots:
    void signalClosesAndSaves_data();
    void signalClosesAndSaves();
    void answersWithoutWindow_data();
    void answersWithoutWindow();
};

void TestMain::signalClosesAndSaves_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("delayMs"); // after the signal is first caught

    // While the program starts: before the application object, while the window is built, as it
    // is shown. A signal then is remembered and honoured once the window exists.
    for (const int delay : {0, 1, 2, 5, 10, 20, 50, 100, 200}) {
        QTest::addRow("SIGTERM %d ms into the start", delay)
            << SIGTERM << QByteArray() << FirstRunFile << delay;
    }
    // Once the window is up.
    QTest::newRow("SIGTERM, first run") << SIGTERM << QByteArray() << FirstRunFile << 1000;
    QTest::newRow("SIGINT, stored values")
        << SIGINT
        << QByteArray("; mine\n[UserPrefs]\nValue1precision=260\nValue1Index=0x0A\nValue1=0.5\n")
        << QByteArray("; mine\n[UserPrefs]\nValue1precision=4\nValue1Index=10\nValue1=0.5\n"
                      "WriteTest=1\nValue2precision=4\nValue2Index=0\n")
        << 1000;
    QTest::newRow("SIGHUP, out-of-range unit")
        << SIGHUP << QByteArray("[UserPrefs]\r\nWriteTest=1\r\nValue2Index=200\r\n")
        << QByteArray("[UserPrefs]\r\nWriteTest=1\r\nValue2Index=0\r\nValue1precision=4\r\n"
                      "Value2precision=4\r\nValue1Index=0\r\nValue1=1\r\n")
        << 1000;
}

void TestMain::signalClosesAndSaves() {
    QFETCH(int, signalNumber);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(int, delayMs);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("voltaris"));
    const QString ini = dir.filePath(QStringLiteral("voltaris.ini"));
    QVERIFY(QFile::copy(Executable, exe));
    // With its read-me beside it, the folder is a portable one: the preferences stay there.
    {
        QFile readme(dir.filePath(QStringLiteral("A_Lire.txt")));
        QVERIFY(readme.open(QIODevice::WriteOnly));
    }
    if (!before.isEmpty()) {
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(before);
    }

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C")); // a point as separator
    process.setProcessEnvironment(environment);
    // Where an installed program's file would go: nothing may appear there.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setWorkingDirectory(QDir::tempPath()); // the file goes beside the program, not here
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(exe, {});
    QVERIFY(process.waitForStarted());

    // Before the program catches it, the signal would kill the process before its first
    // instruction, which nothing inside the program can prevent.
    QVERIFY(WaitUntilCaught(process.processId(), signalNumber));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signalNumber), 0);

    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(ReadAll(ini), after);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("A_Lire.txt"), QStringLiteral("voltaris"),
                          QStringLiteral("voltaris.ini")}));
}

// --help and --version answer on standard output with or without a display; without one, the
// window's start says so in one French line and ends with 1. None of them opens a window, touches
// the preferences or dumps a core.
void TestMain::answersWithoutWindow_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // "": none at all; else the QT_QPA_PLATFORM or DISPLAY
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out"); // what standard output starts with
    QTest::addColumn<QString>("err"); // what standard error starts with

    const QString version = QStringLiteral("voltaris ") + QStringLiteral(VOLTARIS_VERSION) + u'\n';
    const QString usage = QStringLiteral("Usage : voltaris [--help | --version]\n");
    const QString noDisplay = QStringLiteral("voltaris : aucun affichage n'est disponible");
    const QString offscreen = QStringLiteral("offscreen");
    const QString noServer = QStringLiteral(":4987"); // an X display no server answers on
    // clang-format off
    QTest::newRow("--version") << QStringList{"--version"} << offscreen << 0 << version << "";
    QTest::newRow("-V, no display") << QStringList{"-V"} << "" << 0 << version << "";
    QTest::newRow("--help") << QStringList{"--help"} << offscreen << 0 << usage << "";
    QTest::newRow("-h, no display") << QStringList{"-h"} << "" << 0 << usage << "";
    QTest::newRow("after an ignored argument") << QStringList{"--verbose", "--help"} << "" << 0 << usage << "";
    QTest::newRow("first option wins") << QStringList{"-V", "--help"} << "" << 0 << version << "";
    QTest::newRow("no display") << QStringList{} << "" << 1 << "" << noDisplay;
    QTest::newRow("no display, other arguments") << QStringList{"fichier.txt", "-x"} << "" << 1 << "" << noDisplay;
    QTest::newRow("X display without a server") << QStringList{} << noServer << 1 << "" << noDisplay;
    // clang-format on
}

void TestMain::answersWithoutWindow() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString exe = dir.filePath(QStringLiteral("voltaris"));
    QVERIFY(QFile::copy(Executable, exe));
    {
        QFile readme(dir.filePath(QStringLiteral("A_Lire.txt")));
        QVERIFY(readme.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        environment.remove(QString::fromLatin1(name));
    }
    if (display.startsWith(u':')) {
        environment.insert(QStringLiteral("DISPLAY"), display);
    } else if (!display.isEmpty()) {
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), display);
    }
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(dir.path());
    process.start(exe, arguments);
    QVERIFY(process.waitForFinished(20000));

    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    const QString standardOut = QString::fromUtf8(process.readAllStandardOutput());
    const QString standardErr = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(out.isEmpty() ? standardOut.isEmpty() : standardOut.startsWith(out),
             qPrintable(standardOut));
    if (err.isEmpty()) {
        QCOMPARE(standardErr, QString());
    } else {
        // One line, and only that.
        QVERIFY2(standardErr.startsWith(err), qPrintable(standardErr));
        QCOMPARE(standardErr.count(u'\n'), 1);
        QVERIFY(standardErr.endsWith(u'\n'));
    }
    if (out == QStringLiteral("Usage : voltaris [--help | --version]\n")) {
        // Where this copy would keep its preferences and find its read-me.
        QVERIFY(standardOut.contains(dir.filePath(QStringLiteral("voltaris.ini"))));
        QVERIFY(standardOut.contains(dir.filePath(QStringLiteral("A_Lire.txt"))));
        QVERIFY(standardOut.contains(QStringLiteral("man voltaris")));
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("A_Lire.txt"), QStringLiteral("voltaris")}));
}

QTEST_GUILESS_MAIN(TestMain)

#include "main_test.moc"
