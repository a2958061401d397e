// SPDX-License-Identifier: MIT
// The whole program's life: a copy of the real executable started in a folder of its own and asked
// to end by a signal, as a desktop session or a terminal asks, at moments from its very first
// instruction to long after its window is up. It must close its window the normal way, save its
// preferences beside itself and end with exit code 0. The same on a private X server: ended with a
// dialog or a menu open, its window destroyed or its display taken away by another program, with
// a session bus or an X server that takes the connection and never answers, and on a disk that
// will not let the file grow: every such end saves what it can and ends.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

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

// A preferences file that passes the write test (it replaces its own value in place) but whose
// next entry would make it longer than the disk allows: the save fails half-way, as on a full
// disk. `FileLimit` is the size beyond which no file of the program may grow.
const QByteArray UngrowableFile = "[UserPrefs]\nWriteTest=1\n; " + QByteArray(100, '-') + "\n";
const rlim_t FileLimit = static_cast<rlim_t>(UngrowableFile.size() + 4);

// A unix socket that takes connections (the kernel completes them into the backlog) and never
// says a word: a session bus or an X server that hangs.
class SilentSocket {
public:
    explicit SilentSocket(const QString& path) : path_(QFile::encodeName(path)) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        std::strncpy(name.sun_path, path_.constData(), sizeof name.sun_path - 1);
        ::unlink(path_.constData());
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0 &&
              ::listen(fd_, 64) == 0;
    }
    ~SilentSocket() {
        ::close(fd_);
        ::unlink(path_.constData());
    }
    SilentSocket(const SilentSocket&) = delete;
    SilentSocket& operator=(const SilentSocket&) = delete;
    bool ok() const { return ok_; }

private:
    QByteArray path_;
    int fd_ = -1;
    bool ok_ = false;
};

// A private X server for one test, on the first free display number it finds itself.
class PrivateDisplay {
public:
    PrivateDisplay() {
        server_.setProgram(QStringLiteral("Xvfb"));
        // -noreset: the server would otherwise start again each time its last client leaves (as
        // every xdotool the test runs does), and a program connecting then is turned away.
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24")});
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.start();
        if (!server_.waitForStarted()) {
            return;
        }
        while (!server_.canReadLine() && server_.waitForReadyRead(20000)) {
        }
        const QByteArray number = server_.readLine().trimmed();
        if (!number.isEmpty()) {
            name_ = u':' + QString::fromLatin1(number);
        }
    }
    ~PrivateDisplay() { Kill(); }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    const QString& name() const { return name_; }
    void Kill() {
        // Ended as a server is ended, so that it takes its lock and socket away with it.
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(20000)) {
                server_.kill();
                server_.waitForFinished(20000);
            }
        }
    }

    // xdotool on this display; its standard output.
    QByteArray Xdotool(const QStringList& arguments) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), name_);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("xdotool"), arguments);
        tool.waitForFinished(20000);
        return tool.readAllStandardOutput();
    }

    // The program's windows that are mapped, the main window first.
    QByteArrayList Windows(qint64 pid) const {
        QByteArrayList windows;
        for (const QByteArray& line :
             Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(pid)})
                 .split('\n')) {
            if (!line.isEmpty()) {
                windows << line;
            }
        }
        return windows;
    }

private:
    QProcess server_;
    QString name_;
};

// Polls `condition` closely for at most `limit`: a bound that only a hang reaches.
bool WaitFor(const std::function<bool()>& condition,
             std::chrono::seconds limit = std::chrono::seconds(20)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

const QByteArray FirstRunFile("[UserPrefs]\nWriteTest=1\nValue1precision=4\nValue2precision=4\n"
                              "Value1Index=0\nValue2Index=0\nValue1=1\n");

// A copy of the executable in a portable folder of its own (its read-me beside it) holding the
// preferences file `before` (empty: none), started with the environment given and, for a file
// that cannot grow, the file size limit; its standard error is kept apart.
class Copy {
public:
    explicit Copy(const QByteArray& before) {
        exe = dir.filePath(QStringLiteral("voltaris"));
        ini = dir.filePath(QStringLiteral("voltaris.ini"));
        ok = dir.isValid() && QFile::copy(Executable, exe);
        QFile readme(dir.filePath(QStringLiteral("A_Lire.txt")));
        ok = ok && readme.open(QIODevice::WriteOnly);
        if (!before.isEmpty()) {
            QFile file(ini);
            ok = ok && file.open(QIODevice::WriteOnly) && file.write(before) == before.size();
        }
        QDir(dir.path())
            .mkdir(QStringLiteral("runtime"),
                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void Start(const QList<QPair<QString, QString>>& settings, bool ungrowable) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           dir.filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"),
                           dir.filePath(QStringLiteral("runtime")));
        // No session bus unless a test gives one: nothing reaches the desktop's.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                           QStringLiteral("unix:path=") + dir.filePath(QStringLiteral("no-bus")));
        for (const auto& [name, value] : settings) {
            environment.insert(name, value);
        }
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(QDir::tempPath());
        // Standard error stays a pipe, which the file size limit does not bound; the test drains
        // it as it polls (Drain), so that it never fills and holds the program up.
        process.setStandardOutputFile(QProcess::nullDevice());
        if (ungrowable) {
            process.setChildProcessModifier([] {
                std::signal(SIGXFSZ, SIG_IGN); // the write fails instead
                rlimit limit{};
                getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = FileLimit;
                setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        process.start(exe, {});
    }

    // How many times standard error names the failed save of the file.
    int Failures() {
        const QByteArray error = StandardError();
        return static_cast<int>(
            error.count(QFile::encodeName(u"Impossible d'écrire dans "_s + ini)));
    }

    // Reads what the program wrote on standard error so far into the process's buffer.
    void Drain() { process.waitForReadyRead(0); }
    QByteArray StandardError() {
        Drain();
        error_ += process.readAllStandardError();
        return error_;
    }

    QTemporaryDir dir;
    QString exe;
    QString ini;
    bool ok = false;
    QProcess process;

private:
    QByteArray error_;
};

} // namespace

class TestMain : public QObject {
    Q_OBJECT

private slots:
    void signalClosesAndSaves_data();
    void signalClosesAndSaves();
    void signalEndsWhateverTheSaveDid_data();
    void signalEndsWhateverTheSaveDid();
    void endsWithoutTheUser_data();
    void endsWithoutTheUser();
    void signalEndsAStartThatWaits();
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
    // Where an installed program's file would go: nothing may appear there.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(environment);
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

// On a disk that will not let the file grow, a signal still ends the program, at once: the failure
// is written once on standard error, the exit code says it, and the old file stays whole.
void TestMain::signalEndsWhateverTheSaveDid_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<int>("delayMs"); // after the signal is first caught
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        for (const int delay : {0, 1000}) {
            QTest::addRow("%s %d ms into the start", strsignal(signalNumber), delay)
                << signalNumber << delay;
        }
    }
}

void TestMain::signalEndsWhateverTheSaveDid() {
    QFETCH(int, signalNumber);
    QFETCH(int, delayMs);
    Copy copy(UngrowableFile);
    QVERIFY(copy.ok);
    copy.Start({{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}}, true);
    QVERIFY(copy.process.waitForStarted());
    QVERIFY(WaitUntilCaught(copy.process.processId(), signalNumber));
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
    QCOMPARE(::kill(static_cast<pid_t>(copy.process.processId()), signalNumber), 0);

    QVERIFY(copy.process.waitForFinished(20000));
    QCOMPARE(copy.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.process.exitCode(), 1);
    QCOMPARE(copy.Failures(), 1);
    QCOMPARE(ReadAll(copy.ini), UngrowableFile);
}

// On a private X server, with the window up: what another program or the system does ends the
// program, after a save. `how`: a signal sent while a dialog or a menu is open (the error box of
// a failed close, the about box, the "Aide" menu), the window destroyed by another client, the
// client killed by the server, the server gone, a session bus that never answers.
void TestMain::endsWithoutTheUser_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QByteArray>("before"); // empty: no file
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("failures"); // on standard error

    QTest::newRow("SIGTERM, error box of the close up")
        << "error box, SIGTERM" << UngrowableFile << 1 << UngrowableFile << 1;
    QTest::newRow("SIGTERM, about box up")
        << "about box, SIGTERM" << QByteArray() << 0 << FirstRunFile << 0;
    QTest::newRow("SIGHUP, menu open") << "menu, SIGHUP" << QByteArray() << 0 << FirstRunFile << 0;
    QTest::newRow("window destroyed by another client")
        << "windowclose" << QByteArray() << 0 << FirstRunFile << 0;
    QTest::newRow("window destroyed, file cannot grow")
        << "windowclose" << UngrowableFile << 1 << UngrowableFile << 1;
    // Qt's xcb plugin ends the process with exit code 1 itself: the save comes first.
    QTest::newRow("client killed by the X server")
        << "windowkill" << QByteArray() << 1 << FirstRunFile << 0;
    QTest::newRow("X server gone") << "server gone" << QByteArray() << 1 << FirstRunFile << 0;
    QTest::newRow("session bus that never answers")
        << "silent bus, SIGTERM" << QByteArray() << 0 << FirstRunFile << 0;
}

void TestMain::endsWithoutTheUser() {
    QFETCH(QString, how);
    QFETCH(QByteArray, before);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, after);
    QFETCH(int, failures);

    PrivateDisplay display;
    QVERIFY2(!display.name().isEmpty(), "no Xvfb");
    Copy copy(before);
    QVERIFY(copy.ok);
    QList<QPair<QString, QString>> settings{
        {QStringLiteral("DISPLAY"), display.name()},
        {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    std::unique_ptr<SilentSocket> bus;
    if (how.startsWith(QLatin1String("silent bus"))) {
        const QString path = copy.dir.filePath(QStringLiteral("bus"));
        bus = std::make_unique<SilentSocket>(path);
        QVERIFY(bus->ok());
        settings.append({QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), u"unix:path="_s + path});
    }
    copy.Start(settings, before == UngrowableFile);
    QVERIFY(copy.process.waitForStarted());
    const qint64 pid = copy.process.processId();
    // A start on a loaded machine under the sanitizers can take long.
    const bool up = WaitFor(
        [&] {
            copy.Drain();
            return !display.Windows(pid).isEmpty();
        },
        std::chrono::seconds(60));
    QVERIFY2(up, qPrintable(QStringLiteral("no window (the process %1); its standard error: %2")
                                .arg(copy.process.state() == QProcess::Running
                                         ? QStringLiteral("runs")
                                         : QStringLiteral("has ended"),
                                     QString::fromLocal8Bit(copy.StandardError()))));
    const QString window = QString::fromLatin1(display.Windows(pid).front());
    display.Xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});

    int signalNumber = 0;
    if (how.startsWith(QLatin1String("error box"))) {
        // "Quitter": the save fails and the box says so.
        display.Xdotool({QStringLiteral("key"), QStringLiteral("alt+f"), QStringLiteral("q")});
        signalNumber = SIGTERM;
    } else if (how.startsWith(QLatin1String("about box"))) {
        display.Xdotool({QStringLiteral("key"), QStringLiteral("alt+a"), QStringLiteral("a")});
        signalNumber = SIGTERM;
    } else if (how.startsWith(QLatin1String("menu"))) {
        display.Xdotool({QStringLiteral("key"), QStringLiteral("alt+a")});
        signalNumber = SIGHUP;
    } else if (how.startsWith(QLatin1String("silent bus"))) {
        signalNumber = SIGTERM;
    }
    if (signalNumber != 0 && !how.startsWith(QLatin1String("silent bus"))) {
        QVERIFY2(WaitFor([&] {
                     copy.Drain();
                     return display.Windows(pid).size() >= 2;
                 }),
                 "no dialog or menu");
    }

    if (signalNumber != 0) {
        QCOMPARE(::kill(static_cast<pid_t>(pid), signalNumber), 0);
    } else if (how == QLatin1String("server gone")) {
        display.Kill();
    } else {
        display.Xdotool({how, window});
    }

    QVERIFY2(copy.process.waitForFinished(20000), "still running");
    QCOMPARE(copy.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(copy.process.exitCode(), exitCode);
    QCOMPARE(copy.Failures(), failures);
    QCOMPARE(ReadAll(copy.ini), after);
}

// An X server that takes the connection and never answers holds the start before any window
// exists: a signal ends the program all the same, by the signal's own action, without a save.
void TestMain::signalEndsAStartThatWaits() {
    const QString sockets = QStringLiteral("/tmp/.X11-unix");
    QVERIFY(QDir().mkpath(sockets));
    int number = 4000 + static_cast<int>(::getpid() % 1000);
    while (QFileInfo::exists(sockets + QStringLiteral("/X%1").arg(number))) {
        ++number;
    }
    const SilentSocket server(sockets + QStringLiteral("/X%1").arg(number));
    QVERIFY(server.ok());
    Copy copy({});
    QVERIFY(copy.ok);
    copy.Start({{QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(number)},
                {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}},
               false);
    QVERIFY(copy.process.waitForStarted());
    QVERIFY(WaitUntilCaught(copy.process.processId(), SIGTERM));
    QCOMPARE(::kill(static_cast<pid_t>(copy.process.processId()), SIGTERM), 0);

    QVERIFY2(copy.process.waitForFinished(20000), "still running");
    QCOMPARE(copy.process.exitStatus(), QProcess::CrashExit);
    QCOMPARE(ReadAll(copy.ini), QByteArray("<none>"));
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
