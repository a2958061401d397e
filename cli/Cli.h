// SPDX-License-Identifier: MIT
// voltaris-cli: the engine and the number text from a terminal, for scripts and quick checks.
// Plain C++ without Qt; texts are UTF-8 and French, like the window.
#pragma once

#include "LineReader.h"
#include "engine/numtext.h"

#include <ostream>
#include <string>
#include <vector>

namespace cli {

// Exit codes; when several apply, the first in this order wins: 1, 2, 4, 5, 3.
enum ExitCode : int {
    ExitConverted = 0,    // converted without error, or a table, list, help or version written
    ExitOutputFailed = 1, // the output could not be written (full disk, closed pipe)
    ExitUsage = 2,        // a bad command line: one line naming the problem, then the usage
    ExitStepFailed = 3,   // a step of the conversion failed: "Valeur convertie (avec erreur)"
    ExitNotConverted = 4, // the pair has no conversion: "Valeur non convertie"
    ExitMalformed = 5,    // in a batch, some lines held no number
};

// Where --locale takes the user's decimal separator from.
using RegionalFormatReader = numtext::NumberFormat (*)();

// The decimal separator of the C library's LC_NUMERIC category of the user's environment
// (LC_ALL, LC_NUMERIC, LANG); "." when it names no installed locale. The process's own locale
// is left as it was. On Windows, the decimal and group separators of the user's Region settings.
numtext::NumberFormat ReadRegionalNumberFormat();

// Runs the tool on its arguments (without the program's name): results, tables, charts, lists,
// help and version on `out`, problems on `err`. Returns the exit code. Never throws on any
// argument list. A batch reads the files it names, and the process's standard input for "-" or
// when it names none.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           RegionalFormatReader regional);
// The same with what a batch reads for "-" given, so that no run in a test or a fuzzer waits on
// the process's own standard input.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           RegionalFormatReader regional, ByteSource& standardInput);

} // namespace cli
