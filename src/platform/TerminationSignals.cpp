// SPDX-License-Identifier: MIT
// Stands for the system's request that the program end, turned into an event of the event loop.
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array CaughtSignals{SIGTERM, SIGINT, SIGHUP};

// The writing end of the pipe, the only thing the handler touches.
volatile std::sig_atomic_t WriteFd = -1;

std::array<struct sigaction, CaughtSignals.size()> PreviousActions{};

extern "C" void OnTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a wake-up for the event loop: a byte lost then changes nothing.
    [[maybe_unused]] const auto written = ::write(WriteFd, &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {
    if (WriteFd != -1) {
        throw std::logic_error("TerminationSignals: one instance at a time");
    }
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("TerminationSignals: no pipe");
    }
    readFd_ = fds[0];
    WriteFd = fds[1];
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < CaughtSignals.size(); ++i) {
        ::sigaction(CaughtSignals[i], &action, &PreviousActions[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    for (std::size_t i = 0; i < CaughtSignals.size(); ++i) {
        ::sigaction(CaughtSignals[i], &PreviousActions[i], nullptr);
    }
    delete notifier_; // it watches the reading end, closed below
    const int writeFd = WriteFd;
    WriteFd = -1;
    ::close(writeFd);
    ::close(readFd_);
}

void TerminationSignals::readPipe() {
    std::array<unsigned char, 64> bytes{};
    int last = 0;
    for (;;) {
        const auto count = ::read(readFd_, bytes.data(), bytes.size());
        if (count > 0) {
            last = bytes[static_cast<std::size_t>(count) - 1];
            continue;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        break; // empty (EAGAIN) or closed
    }
    if (last != 0) {
        emit received(last);
    }
}

} // namespace platform
