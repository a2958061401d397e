// SPDX-License-Identifier: MIT
// Stands for the system's request that the program end, turned into an event of the event loop.
#include "platform/system/TerminationSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

#if defined(Q_OS_UNIX)

namespace {

constexpr std::array CaughtSignals{SIGTERM, SIGINT, SIGHUP};

// The writing end of the pipe, the only thing the handler touches; -1 while nothing is caught.
volatile std::sig_atomic_t WriteFd = -1;
int ReadFd = -1;
bool InstanceAlive = false;

std::array<struct sigaction, CaughtSignals.size()> PreviousActions{};

extern "C" void OnTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up for the event loop: a byte lost then changes nothing.
    [[maybe_unused]] const auto written = ::write(WriteFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

void TerminationSignals::catchFromNow() {
    if (WriteFd != -1) {
        return;
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("TerminationSignals: no pipe");
    }
    ReadFd = fds[0];
    WriteFd = fds[1];

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < CaughtSignals.size(); ++i) {
        ::sigaction(CaughtSignals[i], &action, &PreviousActions[i]);
    }
}

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (InstanceAlive) {
        throw std::logic_error("TerminationSignals: one instance at a time");
    }
    catchFromNow();
    InstanceAlive = true;
}

TerminationSignals::~TerminationSignals() {
    for (std::size_t i = 0; i < CaughtSignals.size(); ++i) {
        ::sigaction(CaughtSignals[i], &PreviousActions[i], nullptr);
    }
    delete notifier_; // it watches the reading end, closed below
    const int writeFd = WriteFd;
    WriteFd = -1;
    ::close(writeFd);
    ::close(ReadFd);
    ReadFd = -1;
    InstanceAlive = false;
}

int TerminationSignals::handOver() {
    const int pending = drainPipe();
    if (notifier_ == nullptr) {
        // Level-triggered: a signal that comes between the drain and here is seen at once.
        notifier_ = new QSocketNotifier(ReadFd, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    }
    return pending;
}

int TerminationSignals::drainPipe() const {
    std::array<unsigned char, 64> bytes{};
    int last = 0;
    for (;;) {
        const auto count = ::read(ReadFd, bytes.data(), bytes.size());
        if (count > 0) {
            last = bytes[static_cast<std::size_t>(count) - 1];
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        return last; // empty (EAGAIN) or closed
    }
}

void TerminationSignals::readPipe() {
    if (const int last = drainPipe(); last != 0) {
        emit received(last);
    }
}

#else

// No POSIX signals here: the program still ends the normal way through the close box and the
// session's end, which Qt reports itself. A console's Ctrl+C (SetConsoleCtrlHandler on Windows)
// would be caught here.
TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::readPipe() {}

#endif

} // namespace platform
