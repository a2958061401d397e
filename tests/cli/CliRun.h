// SPDX-License-Identifier: MIT
// voltaris-cli run in the test's own process: argument lists in, standard output, standard error
// and exit code out, with a regional format of the test's choosing.
#pragma once

#include "Cli.h"

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace cli_test {

using Args = std::vector<std::string>;

inline constexpr std::string_view Usage =
    "Utilisation : voltaris-cli [--decimals N] [--locale] [--json] VALEUR DE [VERS]\n"
    "              voltaris-cli [options] --batch DE VERS [FICHIER...]\n"
    "              voltaris-cli [options] --range DÉBUT FIN PAS DE [VERS...]\n"
    "              voltaris-cli --list [--json]\n"
    "              voltaris-cli --help | --version\n";

inline constexpr std::string_view ValidKeys =
    "vrms vpp vp dbm50 dbm600 dbu dbv w4 w8 w50 w600 khz75 "
    "khz80 dbuv50 dbuv75 dbvoltage dbpower gain";

// How the message on an unknown unit ends, after the window's keys.
inline constexpr std::string_view UnknownKeyTail =
    ", ou leur numéro de 0 à 17 ; calculateur : vrms vp vpp dbv dbu dbmv dbuv w mw dbm dbw dbfs@L "
    "khz@F/L)";

inline numtext::NumberFormat Comma() {
    numtext::NumberFormat format;
    format.DecimalSeparator = U',';
    format.ThousandSeparator = U' ';
    return format;
}

// The Arabic decimal separator, two bytes in UTF-8.
inline numtext::NumberFormat ArabicSeparator() {
    numtext::NumberFormat format;
    format.DecimalSeparator = U'\u066B';
    return format;
}

struct Outcome {
    std::string Out;
    std::string Err;
    int Code = -1;
};

inline Outcome RunWith(const Args& args, cli::RegionalFormatReader regional = Comma) {
    std::ostringstream out;
    std::ostringstream err;
    Outcome run;
    run.Code = cli::RunCli(args, out, err, regional);
    run.Out = out.str();
    run.Err = err.str();
    return run;
}

inline std::string Joined(const Args& args) {
    std::string text;
    for (const auto& arg : args) {
        text += "[" + arg + "]";
    }
    return text;
}

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace cli_test
