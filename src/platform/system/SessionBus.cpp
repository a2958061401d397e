// SPDX-License-Identifier: MIT
// The session bus that takes the connection but never answers, found before start-up waits on it.
#include "platform/system/SessionBus.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string_view>

#if defined(__unix__)
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace platform::SessionBus {

namespace {

// A path under a file, which no one can make into a socket.
constexpr char NoBus[] = "unix:path=/dev/null/voltaris-no-session-bus";

// The value of `key` in one address entry ("unix:path=/run/user/1000/bus,guid=..."), its %xx
// escapes undone; false when the entry has no such key.
bool ValueOf(std::string_view entry, std::string_view key, std::string& value) {
    std::size_t start = entry.find(':');
    if (start == std::string_view::npos) {
        return false;
    }
    ++start;
    while (start <= entry.size()) {
        const std::size_t end = std::min(entry.find(',', start), entry.size());
        const std::string_view pair = entry.substr(start, end - start);
        if (pair.size() > key.size() && pair.substr(0, key.size()) == key &&
            pair[key.size()] == '=') {
            value.clear();
            const std::string_view escaped = pair.substr(key.size() + 1);
            for (std::size_t i = 0; i < escaped.size(); ++i) {
                if (escaped[i] == '%' && i + 2 < escaped.size()) {
                    value += static_cast<char>(
                        std::strtol(std::string(escaped.substr(i + 1, 2)).c_str(), nullptr, 16));
                    i += 2;
                } else {
                    value += escaped[i];
                }
            }
            return true;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

std::string SocketOf(const char* address, const char* runtimeDir) {
    if (address == nullptr || *address == '\0') {
        if (runtimeDir == nullptr || *runtimeDir == '\0') {
            return {};
        }
        return std::string(runtimeDir) + "/bus";
    }
    const std::string_view all(address);
    const std::string_view first = all.substr(0, all.find(';'));
    if (first.substr(0, 5) != "unix:") {
        return {};
    }
    std::string value;
    if (ValueOf(first, "path", value)) {
        return value;
    }
    if (ValueOf(first, "abstract", value)) {
        return std::string(1, '\0') + value;
    }
    return {};
}

#if defined(__unix__)

Answer Probe(const std::string& socketName, std::chrono::milliseconds wait) {
    sockaddr_un name{};
    name.sun_family = AF_UNIX;
    if (socketName.empty() || socketName.size() >= sizeof name.sun_path) {
        return Answer::NoSocket;
    }
    std::memcpy(name.sun_path, socketName.data(), socketName.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socketName.size() +
                                               (socketName.front() == '\0' ? 0 : 1));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return Answer::NoSocket;
    }
    Answer answer = Answer::NoSocket;
    // A unix socket connects at once or not at all; a full backlog (EAGAIN) is a bus that does
    // not take connections, as silent as one that takes them and says nothing.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&name), length) != 0) {
        answer = errno == EAGAIN ? Answer::Silent : Answer::NoSocket;
    } else {
        static constexpr char Opening[] = "\0AUTH\r\n";
        answer = Answer::Silent;
        if (::send(fd, Opening, sizeof Opening - 1, MSG_NOSIGNAL) ==
            static_cast<ssize_t>(sizeof Opening - 1)) {
            pollfd watch{fd, POLLIN, 0};
            int ready = 0;
            do {
                ready = ::poll(&watch, 1, static_cast<int>(wait.count()));
            } while (ready < 0 && errno == EINTR);
            char byte = 0;
            if (ready > 0 && ::recv(fd, &byte, 1, 0) == 1) {
                answer = Answer::Answers;
            }
        }
    }
    ::close(fd);
    return answer;
}

bool DoWithoutIfSilent(std::chrono::milliseconds wait) {
    const std::string socketName =
        SocketOf(std::getenv("DBUS_SESSION_BUS_ADDRESS"), std::getenv("XDG_RUNTIME_DIR"));
    if (socketName.empty() || Probe(socketName, wait) != Answer::Silent) {
        return false;
    }
    return ::setenv("DBUS_SESSION_BUS_ADDRESS", NoBus, 1) == 0;
}

#else

Answer Probe(const std::string& /*socketName*/, std::chrono::milliseconds /*wait*/) {
    return Answer::NoSocket;
}

bool DoWithoutIfSilent(std::chrono::milliseconds /*wait*/) {
    return false;
}

#endif

} // namespace platform::SessionBus
