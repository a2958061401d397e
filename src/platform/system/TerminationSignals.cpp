// SPDX-License-Identifier: MIT
// Stands for the system's request that the program end, turned into an event of the event loop.
#include "platform/system/TerminationSignals.h"

#include <QSocketNotifier>
#include <QtGlobal>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <thread>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <pthread.h>
#include <semaphore.h>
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

// The deadline's thread, once endAtLatest() has started it, sleeps on the semaphore until the
// first signal; sem_post is one of the few calls a handler may make.
sem_t DeadlineWake;
bool DeadlineWakeMade = false;
bool DeadlineArmed = false;
volatile std::sig_atomic_t FirstSignal = 0;

extern "C" void OnTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up for the event loop: a byte lost then changes nothing.
    [[maybe_unused]] const auto written = ::write(WriteFd, &byte, 1);
    if (FirstSignal == 0) {
        FirstSignal = signalNumber;
        ::sem_post(&DeadlineWake);
    }
    errno = savedErrno;
}

sigset_t CaughtSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : CaughtSignals) {
        sigaddset(&set, signalNumber);
    }
    return set;
}

[[noreturn]] void EndByDefaultAction(int signalNumber) {
    // Nothing of the program's own runs any more: the signal does what it does to any program.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signalNumber);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signalNumber);
    ::_exit(128 + signalNumber); // not reached
}

void WaitForTheDeadline(std::chrono::milliseconds grace) {
    // The signals go to the program's own threads, never to this one.
    const sigset_t caught = CaughtSet();
    ::pthread_sigmask(SIG_BLOCK, &caught, nullptr);
    while (::sem_wait(&DeadlineWake) != 0) {
        // EINTR: woken by something else; the first signal is still to come.
    }
    std::this_thread::sleep_for(grace);
    const int signalNumber = FirstSignal;
    static constexpr char Message[] = "voltaris : fin forc\xC3\xA9"
                                      "e, le programme n'a pas pris le signal "
                                      "\xC3\xA0 temps\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, Message, sizeof Message - 1);
    EndByDefaultAction(signalNumber);
}

} // namespace

void TerminationSignals::catchFromNow() {
    if (WriteFd != -1) {
        return;
    }
    if (!DeadlineWakeMade) {
        if (::sem_init(&DeadlineWake, 0, 0) != 0) {
            throw std::runtime_error("TerminationSignals: no semaphore");
        }
        DeadlineWakeMade = true;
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

void TerminationSignals::endAtLatest(std::chrono::milliseconds grace) {
    if (DeadlineArmed) {
        return;
    }
    catchFromNow();
    DeadlineArmed = true;
    // A signal that came since catchFromNow() has already posted the semaphore: its deadline
    // counts from here.
    std::thread(WaitForTheDeadline, grace).detach();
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

void TerminationSignals::endAtLatest(std::chrono::milliseconds /*grace*/) {}

void TerminationSignals::readPipe() {}

#endif

} // namespace platform
