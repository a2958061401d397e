// SPDX-License-Identifier: MIT
// The voltaris-cli executable: its arguments through RunCli, and an exit code that also tells when
// the output could not be written.
#include "Cli.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    try {
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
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
