// SPDX-License-Identifier: MIT
// Batch conversion: lines in blocks, results gathered in a buffer that goes out when it is full
// or when the input has to wait, so that a slow pipe still sees each result as its line comes.
#include "Batch.h"

#include "Cli.h"

#include <algorithm>

namespace cli {

namespace {

constexpr std::size_t OutputBlock = 64 * 1024;
// A quoted field may hold line breaks, but a quote that never closes must not gather the rest of
// a long input into memory: past this size the record ends where it stands. A single line is
// bounded the same way by the reader.
constexpr std::size_t MaxRecord = LineReader::MaxLine;
// Malformed lines reported one by one; the rest are only counted.
constexpr std::size_t ReportedMalformed = 10;
// Text quoted from a malformed line, in characters.
constexpr std::size_t QuotedLength = 80;

// An empty text is blank too, because the search then finds nothing. A carriage return does not
// count as blank, so Record removes it before asking.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t") == std::string_view::npos;
}

// True when the record ends inside a quoted field, whose line break belongs to the field.
bool EndsInQuotes(std::string_view record, char separator) {
    // A quote opens a field only as its first character: with a comma as separator, a,"b ends
    // inside quotes, while a,5" does not.
    bool quoted = false;
    bool fieldStart = true;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (quoted) {
            if (c == '"') {
                // A doubled quote inside a quoted field is one literal quote, so both are skipped
                // and the field stays open.
                if (i + 1 < record.size() && record[i + 1] == '"') {
                    ++i;
                } else {
                    quoted = false;
                }
            }
        } else if (c == separator) {
            fieldStart = true;
            continue;
        } else if (c == '"' && fieldStart) {
            quoted = true;
        }
        fieldStart = false;
    }
    return quoted;
}

// Text fit for one line of a terminal: control characters shown as "?", long text cut.
std::string Printable(std::string_view text) {
    std::string printable;
    std::size_t characters = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // UTF-8 continuation bytes are not counted, so the limit is in characters and the cut
        // falls before a lead byte, never inside a character.
        if ((byte & 0xC0) != 0x80 && ++characters > QuotedLength) {
            printable += "…";
            break;
        }
        printable += byte < 0x20 || byte == 0x7F ? '?' : c;
    }
    return printable;
}

} // namespace

char DetectSeparator(std::string_view record, const numtext::NumberFormat& format) {
    const bool decimalComma = format.DecimalSeparator == U',';
    bool quoted = false;
    bool semicolon = false;
    bool comma = false;
    for (const char c : record) {
        if (c == '"') {
            // A doubled quote flips the state twice and leaves it as it was, so separators inside
            // quoted text are not counted.
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\t') {
                // A tab outranks the other two wherever it stands, so the scan can stop here,
                // while a semicolon or comma must wait for the end of the record.
                return '\t';
            }
            semicolon = semicolon || c == ';';
            comma = comma || c == ',';
        }
    }
    if (semicolon) {
        return ';';
    }
    // With a decimal comma the answer here is a semicolon even if commas were seen; otherwise it
    // is a comma, found or not.
    return comma && !decimalComma ? ',' : (decimalComma ? ';' : ',');
}

// An unquoted field comes back as a view into the record, without a copy, and a quoted one as a
// view into the scratch string. The result therefore holds only until either of them changes.
std::optional<std::string_view> Field(std::string_view record, std::size_t column, char separator,
                                      std::string& scratch) {
    std::size_t pos = 0;
    for (std::size_t index = 1;; ++index) {
        const bool wanted = index == column;
        if (pos < record.size() && record[pos] == '"') {
            // A quoted field: "" stands for one quote; text after the closing quote is kept.
            if (wanted) {
                scratch.clear();
            }
            ++pos;
            while (pos < record.size()) {
                if (record[pos] == '"') {
                    if (pos + 1 < record.size() && record[pos + 1] == '"') {
                        ++pos;
                    } else {
                        ++pos;
                        break;
                    }
                }
                if (wanted) {
                    scratch += record[pos];
                }
                ++pos;
            }
            // With no further separator the search gives npos, which the minimum turns into the
            // end of the record. As an example, "a""b"c gives a"bc.
            const auto end = std::min(record.find(separator, pos), record.size());
            if (wanted) {
                scratch.append(record.substr(pos, end - pos));
                return std::string_view(scratch);
            }
            pos = end;
        } else {
            const auto end = std::min(record.find(separator, pos), record.size());
            if (wanted) {
                return record.substr(pos, end - pos);
            }
            pos = end;
        }
        // Ending here means no separator followed this field, so the wanted column does not exist.
        // A trailing separator passes this test: column 2 of "a," is an empty field, not a missing
        // one.
        if (pos >= record.size()) {
            return std::nullopt;
        }
        ++pos; // the separator
    }
}

BatchRun::BatchRun(const BatchOptions& options, std::ostream& out, std::ostream& err)
    : options_(options),
      pair_(options.Pair ? *options.Pair : PairConverter::Window(options.From, options.To)),
      out_(out), err_(err) {
    pending_.reserve(OutputBlock + 4096);
}

void BatchRun::Write(bool flush) {
    // A failure is final: later calls write nothing, and Convert stops reading.
    if (outputFailed_) {
        return;
    }
    out_.write(pending_.data(), static_cast<std::streamsize>(pending_.size()));
    pending_.clear();
    if (flush) {
        out_.flush();
    }
    // Checked after the flush, so that an error which only shows there is caught too.
    outputFailed_ = !out_;
}

bool BatchRun::Convert(ByteSource& input, std::string_view name) {
    name_ = name;
    // Whatever is ready goes out before the input is waited for.
    LineReader reader(input, [this] { Write(true); });
    std::optional<char> separator = options_.Separator;
    std::string joined;
    std::size_t line = 0;
    std::string_view text;
    while (!outputFailed_ && reader.Next(text)) {
        const auto first = ++line;
        bool tooLong = reader.LineTooLong();
        if (options_.Fields && !separator && !IsBlank(text) && !tooLong) {
            separator = DetectSeparator(text, options_.Style.Format);
        }
        if (separator && !tooLong && EndsInQuotes(text, *separator)) {
            joined.assign(text);
            while (EndsInQuotes(joined, *separator) && joined.size() < MaxRecord &&
                   reader.Next(text)) {
                ++line;
                if (reader.LineTooLong()) {
                    tooLong = true;
                    break;
                }
                joined += '\n';
                joined += text;
            }
            text = joined;
        }
        if (tooLong) {
            TooLong(text, first);
        } else {
            Record(text, first, separator);
        }
        if (pending_.size() >= OutputBlock) {
            Write(false);
        }
    }
    if (reader.ReadFailed()) {
        err_ << uRes::SToolName << " : " << name << " : lecture interrompue par une erreur\n";
        inputFailed_ = true;
    }
    return !outputFailed_;
}

void BatchRun::Record(std::string_view record, std::size_t line,
                      const std::optional<char>& separator) {
    std::string_view ending = "\n";
    if (record.ends_with('\r')) {
        record.remove_suffix(1);
        ending = "\r\n";
    }
    if (IsBlank(record)) {
        if (!options_.Json) {
            pending_ += ending;
        }
        return;
    }
    std::optional<std::string_view> field = record;
    const char sep = separator.value_or(',');
    if (options_.Fields) {
        field = Field(record, options_.Column, sep, scratch_);
    }
    const auto value = field ? numtext::ParseReal(*field, options_.Style.Format) : std::nullopt;
    if (value) {
        Result(record, ending, sep, line, *value);
    } else if (options_.Append && line == 1) {
        // A header: the new field gets the caption of the unit it holds.
        pending_ += record;
        pending_ += sep;
        AppendCsvField(pending_, pair_.ToCaption(), sep);
        pending_ += ending;
    } else {
        Malformed(record, ending, sep, line, field.value_or(record), !field);
    }
}

void BatchRun::Result(std::string_view record, std::string_view ending, char separator,
                      std::size_t line, double value) {
    const auto outcome = pair_.Convert(value);
    stepFailed_ = stepFailed_ || (outcome.Done && outcome.Error);
    notConverted_ = notConverted_ || !outcome.Done;
    if (options_.Json) {
        pending_ += "{\"line\": ";
        pending_ += std::to_string(line);
        pending_ += ", ";
        pair_.AppendJson(pending_, outcome);
        pending_ += "}\n";
        return;
    }
    if (options_.Append) {
        pending_ += record;
        pending_ += separator;
        AppendCsvField(pending_, ResultText(outcome, options_.Style), separator);
    } else {
        pending_ += ResultText(outcome, options_.Style);
    }
    pending_ += ending;
}

void BatchRun::Malformed(std::string_view record, std::string_view ending, char separator,
                         std::size_t line, std::string_view text, bool missing) {
    if (++malformed_ <= ReportedMalformed) {
        err_ << uRes::SToolName << " : " << name_ << ", ligne " << line << " : "
             << (missing ? "pas de colonne " + std::to_string(options_.Column)
                         : std::string("nombre mal formé"))
             << " : " << Quoted(Printable(text)) << '\n';
    }
    if (options_.Json) {
        pending_ += "{\"line\": ";
        pending_ += std::to_string(line);
        pending_ += ", \"text\": ";
        AppendJsonString(pending_, text);
        pending_ += ", \"error\": \"nombre mal formé\"}\n";
        return;
    }
    if (options_.Append) {
        pending_ += record;
        pending_ += separator;
    }
    pending_ += uRes::SNoNumber;
    pending_ += ending;
}

// A line (or a quoted record) longer than the bound: not read as a number, only its start quoted.
void BatchRun::TooLong(std::string_view start, std::size_t line) {
    if (++malformed_ <= ReportedMalformed) {
        err_ << uRes::SToolName << " : " << name_ << ", ligne " << line
             << " : ligne trop longue (plus de " << MaxRecord / (1024 * 1024)
             << " Mio) : " << Quoted(Printable(start)) << '\n';
    }
    if (options_.Json) {
        pending_ += "{\"line\": ";
        pending_ += std::to_string(line);
        pending_ += ", \"error\": \"ligne trop longue\"}\n";
        return;
    }
    pending_ += uRes::SNoNumber;
    pending_ += '\n';
}

void BatchRun::NotOpened(std::string_view name, std::string_view reason) {
    Write(true);
    err_ << uRes::SToolName << " : impossible d'ouvrir " << Quoted(name) << " : " << reason << '\n';
    inputFailed_ = true;
}

int BatchRun::Finish() {
    Write(true);
    if (malformed_ > ReportedMalformed) {
        err_ << uRes::SToolName << " : " << malformed_ << " lignes mal formées en tout (les "
             << ReportedMalformed << " premières citées)\n";
    }
    if (stepFailed_) {
        err_ << uRes::SConvertedWithError << '\n';
    }
    if (notConverted_) {
        err_ << uRes::SNotConverted << '\n';
    }
    if (outputFailed_) {
        return ExitOutputFailed;
    }
    if (inputFailed_) {
        return ExitUsage;
    }
    if (notConverted_) {
        return ExitNotConverted;
    }
    if (malformed_ > 0) {
        return ExitMalformed;
    }
    return stepFailed_ ? ExitStepFailed : ExitConverted;
}

} // namespace cli
