// SPDX-License-Identifier: MIT
// The voltaris-cli executable writing into a pipe whose reader has gone: no death by SIGPIPE, but
// exit code 1 and the message the read-me promises, whatever the output's length.
#include <gtest/gtest.h>

#include <array>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Outcome {
    int status = -1;
    std::string err;
};

// Runs the tool with its standard output on a pipe already closed at the other end, as a shell
// leaves it with the default action for SIGPIPE, and collects its standard error.
Outcome RunIntoClosedPipe(const std::vector<std::string>& args) {
    std::array<int, 2> out{};
    std::array<int, 2> err{};
    if (::pipe(out.data()) != 0 || ::pipe(err.data()) != 0) {
        return {};
    }
    ::close(out[0]); // the reader is gone before the tool writes
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(err[0]);
        std::vector<char*> argv;
        std::string program = VOLTARIS_CLI;
        argv.push_back(program.data());
        std::vector<std::string> copies = args;
        for (std::string& arg : copies) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Outcome outcome;
    std::array<char, 512> buffer{};
    for (ssize_t count; (count = ::read(err[0], buffer.data(), buffer.size())) > 0;) {
        outcome.err.append(buffer.data(), static_cast<std::size_t>(count));
    }
    ::close(err[0]);
    ::waitpid(pid, &outcome.status, 0);
    return outcome;
}

class CliPipeTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(CliPipeTest, ClosedPipeGivesExitOneAndItsMessage) {
    const Outcome outcome = RunIntoClosedPipe(GetParam());
    ASSERT_TRUE(WIFEXITED(outcome.status))
        << "ended by signal " << (WIFSIGNALED(outcome.status) ? WTERMSIG(outcome.status) : 0);
    EXPECT_EQ(WEXITSTATUS(outcome.status), 1);
    EXPECT_EQ(outcome.err, "voltaris-cli : écriture impossible sur la sortie standard\n");
}

// One line, the eighteen-line table, and the longest output (the list as JSON).
INSTANTIATE_TEST_SUITE_P(Outputs, CliPipeTest,
                         ::testing::Values(std::vector<std::string>{"1", "vrms", "dbu"},
                                           std::vector<std::string>{"1", "vrms"},
                                           std::vector<std::string>{"--list", "--json"}));

} // namespace
