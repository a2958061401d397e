// SPDX-License-Identifier: MIT
// The whole program's life: a copy of the real executable started in a folder of its own and asked
// to end by a signal, as a desktop session or a terminal asks. It must close its window the normal
// way, save its preferences beside itself and end with exit code 0.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdint>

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

} // namespace

class TestMain : public QObject {
    Q_OBJECT

private slots:
    void signalClosesAndSaves_data();
    void signalClosesAndSaves();
};

void TestMain::signalClosesAndSaves_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("SIGTERM, first run")
        << SIGTERM << QByteArray()
        << QByteArray("[UserPrefs]\nWriteTest=1\nValue1precision=4\nValue2precision=4\n"
                      "Value1Index=0\nValue2Index=0\nValue1=1\n");
    QTest::newRow("SIGINT, stored values")
        << SIGINT
        << QByteArray("; mine\n[UserPrefs]\nValue1precision=260\nValue1Index=0x0A\nValue1=0.5\n")
        << QByteArray("; mine\n[UserPrefs]\nValue1precision=4\nValue1Index=10\nValue1=0.5\n"
                      "WriteTest=1\nValue2precision=4\nValue2Index=0\n");
    QTest::newRow("SIGHUP, out-of-range unit")
        << SIGHUP << QByteArray("[UserPrefs]\r\nWriteTest=1\r\nValue2Index=200\r\n")
        << QByteArray("[UserPrefs]\r\nWriteTest=1\r\nValue2Index=0\r\nValue1precision=4\r\n"
                      "Value2precision=4\r\nValue1Index=0\r\nValue1=1\r\n");
}

void TestMain::signalClosesAndSaves() {
    QFETCH(int, signalNumber);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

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

    // Once the signal is caught, it waits for the event loop; before, it would kill the process.
    const std::uint64_t bit = std::uint64_t{1} << (signalNumber - 1);
    QTRY_VERIFY_WITH_TIMEOUT((CaughtSignals(process.processId()) & bit) != 0, 20000);
    QCOMPARE(::kill(static_cast<pid_t>(process.processId()), signalNumber), 0);

    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(ReadAll(ini), after);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{QStringLiteral("A_Lire.txt"), QStringLiteral("voltaris"),
                          QStringLiteral("voltaris.ini")}));
}

QTEST_GUILESS_MAIN(TestMain)

#include "main_test.moc"
