// SPDX-License-Identifier: MIT
// Batch conversion: every number read from files or standard input converted from one unit to
// another, one result per line, streamed, with the totals that decide the exit code.
#pragma once

#include "Calculator.h"
#include "CliText.h"
#include "LineReader.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace cli {

struct BatchOptions {
    uConv::UnitIndex From = 0;
    uConv::UnitIndex To = 0;
    // The pair as the command line reads it; From and To through the window's chain without it.
    std::optional<PairConverter> Pair;
    NumberStyle Style;
    bool Json = false;
    // Lines are CSV or TSV records and the number is one of their fields (--column, --separator,
    // --append); otherwise the whole line is the number.
    bool Fields = false;
    std::size_t Column = 1;        // 1-based
    std::optional<char> Separator; // nothing: taken from each input's first line
    bool Append = false;           // the whole record, the result as a new last field
};

// The separator found in a record: a tab, else ";", else "," unless the comma is the decimal
// separator (a decimal comma wins: "1,5" is one number); the default when none is there.
char DetectSeparator(std::string_view record, const numtext::NumberFormat& format);

// Field `column` (1-based) of an RFC 4180 record, its quotes undone; nothing when it has fewer.
// `scratch` holds the text of a quoted field.
std::optional<std::string_view> Field(std::string_view record, std::size_t column, char separator,
                                      std::string& scratch);

class BatchRun {
public:
    BatchRun(const BatchOptions& options, std::ostream& out, std::ostream& err);

    // Converts every line of one input that messages call `name`. False once the output could not
    // be written: the run should stop.
    bool Convert(ByteSource& input, std::string_view name);
    // An input that could not be opened, reported at once.
    void NotOpened(std::string_view name, std::string_view reason);
    // Writes what is pending and the closing messages; the exit code of the whole run.
    int Finish();

private:
    void Record(std::string_view record, std::size_t line, const std::optional<char>& separator);
    void Result(std::string_view record, std::string_view ending, char separator, std::size_t line,
                double value);
    void Malformed(std::string_view record, std::string_view ending, char separator,
                   std::size_t line, std::string_view text, bool missing);
    void TooLong(std::string_view start, std::size_t line);
    void Write(bool flush);

    const BatchOptions& options_;
    PairConverter pair_;
    std::ostream& out_;
    std::ostream& err_;
    std::string pending_; // output not yet handed to `out_`
    std::string scratch_;
    std::string_view name_;
    std::size_t malformed_ = 0;
    bool stepFailed_ = false;
    bool notConverted_ = false;
    bool inputFailed_ = false;
    bool outputFailed_ = false;
};

} // namespace cli
