// SPDX-License-Identifier: MIT
// The end-of-program signals: each reaches the event loop as a Qt signal, never inside the signal
// handler, only after the hand-over, none lost before it; the previous handlers come back.
#include "platform/system/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestTerminationSignals : public QObject {
    Q_OBJECT

private slots:
    void signalReachesEventLoop_data();
    void signalReachesEventLoop();
    void burstGivesOneNotice();
    void signalBeforeHandOverIsRememberedNotEmitted();
    void previousHandlersComeBack();
};

void TestTerminationSignals::signalReachesEventLoop_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestTerminationSignals::signalReachesEventLoop() {
    QFETCH(int, signalNumber);
    platform::TerminationSignals notices;
    QSignalSpy spy(&notices, &platform::TerminationSignals::received);
    QCOMPARE(notices.handOver(), 0);
    QCOMPARE(::raise(signalNumber), 0); // the process lives on
    QCOMPARE(spy.count(), 0);           // nothing happens inside the handler
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), signalNumber);
}

void TestTerminationSignals::burstGivesOneNotice() {
    platform::TerminationSignals notices;
    QSignalSpy spy(&notices, &platform::TerminationSignals::received);
    QCOMPARE(notices.handOver(), 0);
    ::raise(SIGHUP);
    ::raise(SIGTERM);
    QVERIFY(spy.wait(5000));
    QTest::qWait(50);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), SIGTERM);
}

// Caught before the object exists, and before anyone listens: the event loop runs (as it may while
// a window is built) and nothing is emitted into the void; the hand-over gives the signal to its
// caller, and later ones come as usual.
void TestTerminationSignals::signalBeforeHandOverIsRememberedNotEmitted() {
    platform::TerminationSignals::catchFromNow();
    QCOMPARE(::raise(SIGINT), 0);
    platform::TerminationSignals notices;
    QSignalSpy spy(&notices, &platform::TerminationSignals::received);
    QCOMPARE(::raise(SIGTERM), 0);
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(notices.handOver(), SIGTERM);
    QTest::qWait(100);
    QCOMPARE(spy.count(), 0); // handed over once, not emitted again
    QCOMPARE(::raise(SIGHUP), 0);
    QVERIFY(spy.wait(5000));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toInt(), SIGHUP);
}

void TestTerminationSignals::previousHandlersComeBack() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction saved {};
    QCOMPARE(::sigaction(SIGHUP, &ignore, &saved), 0);
    {
        platform::TerminationSignals notices;
        struct sigaction during {};
        ::sigaction(SIGHUP, nullptr, &during);
        QVERIFY(during.sa_handler != SIG_IGN);
    }
    struct sigaction after {};
    ::sigaction(SIGHUP, nullptr, &after);
    QVERIFY(after.sa_handler == SIG_IGN);
    ::sigaction(SIGHUP, &saved, nullptr);

    platform::TerminationSignals again; // a new instance may follow the old one
}

QTEST_GUILESS_MAIN(TestTerminationSignals)

#include "TerminationSignals_test.moc"
