// SPDX-License-Identifier: MIT
// The session bus's socket read from its address, and the probe that tells a live bus from one
// that takes the connection and says nothing, on sockets of the test's own.
#include "platform/system/SessionBus.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using platform::SessionBus::Answer;

struct AddressCase {
    const char* name;
    const char* address; // null: unset
    const char* runtimeDir;
    std::string socket;
};

class SocketOfTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(SocketOfTest, FirstUnixEntry) {
    EXPECT_EQ(platform::SessionBus::SocketOf(GetParam().address, GetParam().runtimeDir),
              GetParam().socket);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SocketOfTest,
    ::testing::Values(
        AddressCase{"Path", "unix:path=/run/user/1000/bus", "/run/user/1000", "/run/user/1000/bus"},
        AddressCase{"PathAndGuid", "unix:path=/tmp/b,guid=0123abcd", nullptr, "/tmp/b"},
        AddressCase{"GuidFirst", "unix:guid=0123abcd,path=/tmp/b", nullptr, "/tmp/b"},
        AddressCase{"Escaped", "unix:path=/tmp/a%20b%2cc", nullptr, "/tmp/a b,c"},
        AddressCase{"Abstract", "unix:abstract=/tmp/dbus-XYZ,guid=1", nullptr,
                    std::string(1, '\0') + "/tmp/dbus-XYZ"},
        AddressCase{"FirstOfSeveral", "unix:path=/tmp/one;unix:path=/tmp/two", nullptr, "/tmp/one"},
        // Other transports are the bus library's business.
        AddressCase{"Tcp", "tcp:host=localhost,port=1234", nullptr, ""},
        AddressCase{"Autolaunch", "autolaunch:", "/run/user/1000", ""},
        AddressCase{"UnixWithoutPath", "unix:tmpdir=/tmp", nullptr, ""},
        AddressCase{"NoKeyValue", "unix:path", nullptr, ""},
        // No address: the runtime folder's bus, as the bus library looks for it.
        AddressCase{"Unset", nullptr, "/run/user/1000", "/run/user/1000/bus"},
        AddressCase{"Empty", "", "/run/user/1000", "/run/user/1000/bus"},
        AddressCase{"Nothing", nullptr, nullptr, ""}),
    [](const ::testing::TestParamInfo<AddressCase>& info) { return info.param.name; });

// A listening socket in a folder of its own; with `answer`, a thread that accepts and answers
// each connection as a bus does, else nothing ever accepts (the kernel still completes the
// connections into the backlog).
class BusSocket {
public:
    explicit BusSocket(bool answer) {
        char folder[] = "/tmp/voltaris-bus.XXXXXX";
        folder_ = ::mkdtemp(folder) != nullptr ? folder : "";
        path = folder_ + "/bus";
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un name{};
        name.sun_family = AF_UNIX;
        std::strncpy(name.sun_path, path.c_str(), sizeof name.sun_path - 1);
        ok = !folder_.empty() && fd_ >= 0 &&
             ::bind(fd_, reinterpret_cast<sockaddr*>(&name), sizeof name) == 0 &&
             ::listen(fd_, 8) == 0;
        if (ok && answer) {
            answerer_ = std::thread([this] {
                for (;;) {
                    const int client = ::accept(fd_, nullptr, nullptr);
                    if (client < 0 || stop_) {
                        if (client >= 0) {
                            ::close(client);
                        }
                        return;
                    }
                    char opening[16] = {};
                    [[maybe_unused]] const auto got = ::recv(client, opening, sizeof opening, 0);
                    static constexpr char Reply[] = "REJECTED EXTERNAL\r\n";
                    [[maybe_unused]] const auto sent =
                        ::send(client, Reply, sizeof Reply - 1, MSG_NOSIGNAL);
                    ::close(client);
                }
            });
        }
    }
    ~BusSocket() {
        if (answerer_.joinable()) {
            stop_ = true;
            // One more connection wakes the thread's accept.
            platform::SessionBus::Probe(path, std::chrono::milliseconds(0));
            answerer_.join();
        }
        ::close(fd_);
        ::unlink(path.c_str());
        ::rmdir(folder_.c_str());
    }
    BusSocket(const BusSocket&) = delete;
    BusSocket& operator=(const BusSocket&) = delete;

    std::string path;
    bool ok = false;

private:
    std::string folder_;
    int fd_ = -1;
    std::atomic<bool> stop_{false};
    std::thread answerer_;
};

TEST(SessionBusProbeTest, LiveBusAnswers) {
    const BusSocket bus(true);
    ASSERT_TRUE(bus.ok);
    EXPECT_EQ(platform::SessionBus::Probe(bus.path, std::chrono::seconds(20)), Answer::Answers);
}

TEST(SessionBusProbeTest, BusThatSaysNothingIsSilent) {
    const BusSocket bus(false);
    ASSERT_TRUE(bus.ok);
    EXPECT_EQ(platform::SessionBus::Probe(bus.path, std::chrono::milliseconds(200)),
              Answer::Silent);
}

TEST(SessionBusProbeTest, NothingToConnectTo) {
    EXPECT_EQ(platform::SessionBus::Probe("/tmp/voltaris-no-such-bus/bus",
                                          std::chrono::milliseconds(200)),
              Answer::NoSocket);
    EXPECT_EQ(platform::SessionBus::Probe("", std::chrono::milliseconds(200)), Answer::NoSocket);
}

// Only a silent bus is replaced, by an address that fails at once; a live one and an absent one
// are left as they are.
TEST(SessionBusProbeTest, DoWithoutOnlyASilentBus) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string restore = saved != nullptr ? saved : "";
    for (const bool answers : {true, false}) {
        const BusSocket bus(answers);
        ASSERT_TRUE(bus.ok);
        const std::string address = "unix:path=" + bus.path;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        EXPECT_EQ(platform::SessionBus::DoWithoutIfSilent(std::chrono::milliseconds(500)),
                  !answers);
        const std::string now = std::getenv("DBUS_SESSION_BUS_ADDRESS");
        if (answers) {
            EXPECT_EQ(now, address);
        } else {
            EXPECT_NE(now, address);
            EXPECT_EQ(
                platform::SessionBus::Probe(platform::SessionBus::SocketOf(now.c_str(), nullptr),
                                            std::chrono::milliseconds(200)),
                Answer::NoSocket);
        }
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/tmp/voltaris-no-such-bus/bus", 1);
    EXPECT_FALSE(platform::SessionBus::DoWithoutIfSilent(std::chrono::milliseconds(200)));
    if (saved != nullptr) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", restore.c_str(), 1);
    } else {
        ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }
}

} // namespace
