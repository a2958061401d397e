// SPDX-License-Identifier: MIT
// Stands for the system's request that the program end: SIGTERM, SIGINT and SIGHUP reach the event
// loop as a Qt signal, so that the program can close its window the normal way.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace platform {

// While an instance lives, the three signals are caught; the handler only writes the signal's
// number into a pipe, whose reading end the event loop watches. One instance at a time.
class TerminationSignals : public QObject {
    Q_OBJECT

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override; // puts the previous handlers back

    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

signals:
    // Once for the signals that arrived since the event loop last looked; the last one's number.
    void received(int signalNumber);

private:
    void readPipe();

    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace platform
