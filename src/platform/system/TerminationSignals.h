// SPDX-License-Identifier: MIT
// Stands for the system's request that the program end: SIGTERM, SIGINT and SIGHUP reach the event
// loop as a Qt signal, so that the program can close its window the normal way.
#pragma once

#include <QObject>

#include <chrono>

class QSocketNotifier;

namespace platform {

// The three signals are caught from catchFromNow() (the first thing the program does) until the
// instance goes; the handler only writes the signal's number into a pipe. Nothing is emitted until
// handOver(): a signal that came before is remembered, never lost to a receiver not yet connected.
// One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    // Installs the handlers and the pipe, without Qt: safe before the application object exists.
    // Calling it again changes nothing.
    static void catchFromNow();

    // From now on, the process ends at the latest `grace` after the first of the three signals,
    // by that signal's own default action, whatever the program is doing or waiting on then (a
    // start-up held by a session bus that never answers, a dialog's event loop, a save that
    // hangs): the event loop normally acts on the signal long before. A thread of its own waits
    // for it; the handler only wakes it. Call it after catchFromNow(), once.
    static void endAtLatest(std::chrono::milliseconds grace);

    // Catches the signals, if catchFromNow() has not done it yet.
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override; // puts the previous handlers back

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Gives the number of the last signal that came so far (0 for none), and from now on emits
    // `received` from the event loop for every later one. Call it once whoever must act on the
    // signals is connected; what it returns is for the caller to act on itself.
    int handOver();

signals:
    // Once for the signals that arrived since the event loop last looked; the last one's number.
    void received(int signalNumber);

private:
    int drainPipe() const; // the last number in the pipe, 0 when it was empty
    void readPipe();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
