// SPDX-License-Identifier: MIT
// The desktop session's message bus as start-up meets it: a bus that takes the connection but
// never answers would hold the window's construction for good, inside Qt's accessibility bridge.
#pragma once

#include <chrono>
#include <string>

namespace platform::SessionBus {

// The unix socket of the session bus that a connection would try first: the first "unix:path="
// or "unix:abstract=" entry of `address` (DBUS_SESSION_BUS_ADDRESS; an abstract name starts with
// a NUL byte), else, with no address at all, `runtimeDir` + "/bus"; empty for any other kind of
// address (tcp, autolaunch...), which is left to the bus library.
std::string SocketOf(const char* address, const char* runtimeDir);

enum class Answer {
    Answers,  // said something in time: a live bus
    Silent,   // took the connection and said nothing in time
    NoSocket, // nothing to connect to: the bus library fails at once by itself
};

// Connects to the socket and opens the authentication the way every client does (a NUL byte,
// then "AUTH"), which a bus answers at once with the mechanisms it takes; waits at most `wait`.
Answer Probe(const std::string& socket, std::chrono::milliseconds wait);

// Before the application object exists: when the session bus that the program would use takes
// the connection without answering within `wait`, the program does without one
// (DBUS_SESSION_BUS_ADDRESS is set to a socket that cannot exist, so every connection fails at
// once). True when it did so. Without Qt, never throws.
bool DoWithoutIfSilent(std::chrono::milliseconds wait);

} // namespace platform::SessionBus
