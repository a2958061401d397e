// SPDX-License-Identifier: MIT
// The tool's command line: any list of arguments gives one of the documented exit codes with the
// output that goes with it, and the same list gives the same again.
#include "Cli.h"
#include "FuzzCheck.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

// --locale reads a comma, whatever the environment of the run.
numtext::NumberFormat Comma() {
    numtext::NumberFormat format;
    format.DecimalSeparator = U',';
    return format;
}

bool ValidUtf8(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const std::size_t length = byte < 0x80         ? 1
                                   : (byte >> 5) == 6  ? 2
                                   : (byte >> 4) == 14 ? 3
                                   : (byte >> 3) == 30 ? 4
                                                       : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) >> 6) != 2) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments are separated by NUL bytes, as in /proc/PID/cmdline.
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    if (size == 0) {
        args.clear();
    }

    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunCli(args, out, err, Comma);
    FUZZ_CHECK(code == cli::ExitConverted || code == cli::ExitUsage ||
               code == cli::ExitStepFailed || code == cli::ExitNotConverted);
    const std::string output = out.str();
    const std::string errors = err.str();
    // Standard output holds only what the tool writes itself: units, numbers, captions.
    FUZZ_CHECK(ValidUtf8(output));
    switch (code) {
    case cli::ExitConverted:
        FUZZ_CHECK(!output.empty() && errors.empty());
        break;
    case cli::ExitUsage:
        FUZZ_CHECK(output.empty() && errors.rfind("voltaris-cli : ", 0) == 0);
        break;
    case cli::ExitStepFailed:
        FUZZ_CHECK(errors == "Valeur convertie (avec erreur)\n");
        break;
    case cli::ExitNotConverted:
        FUZZ_CHECK(errors == "Valeur non convertie\n");
        break;
    default:
        break;
    }

    std::ostringstream out2;
    std::ostringstream err2;
    FUZZ_CHECK(cli::RunCli(args, out2, err2, Comma) == code);
    FUZZ_CHECK(out2.str() == output && err2.str() == errors);
    return 0;
}
