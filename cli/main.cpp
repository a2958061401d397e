// SPDX-License-Identifier: MIT
// The voltaris-cli executable: its arguments through RunCli, and an exit code that also tells when
// the output could not be written.
#include "Cli.h"
#include "StandardStreams.h"

#include <csignal>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Run(const std::vector<std::string>& args) {
    try {
        const int code = cli::RunCli(args, std::cout, std::cerr);
        // A result that never reached its reader is no success (a full disk, a closed pipe).
        if (!std::cout.flush()) {
            std::cerr << "voltaris-cli : écriture impossible sur la sortie standard\n";
            return 1;
        }
        return code;
    } catch (const std::exception& error) {
        std::cerr << "voltaris-cli : " << error.what() << '\n';
        return 1;
    }
}

} // namespace

#if defined(_WIN32)

// The wide command line, so that a file name in any script reaches the tool whole, whatever the
// system's ANSI code page.
int wmain(int argc, wchar_t** argv) {
    const cli::StandardStreams streams;
    return Run(cli::Utf8Arguments(argc, argv));
}

#else

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    // A reader that went away (`voltaris-cli ... | head -c0`) makes the write fail with EPIPE
    // instead of killing the tool, so that it ends with exit code 1 and says why. (Windows has no
    // such signal: the write fails there by itself.)
    std::signal(SIGPIPE, SIG_IGN);
    const cli::StandardStreams streams;
    return Run(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
}

#endif
