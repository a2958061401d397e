// SPDX-License-Identifier: MIT
// The tool's command line: any list of arguments, and any standard input for a batch, gives one
// of the documented exit codes with the messages that go with it, and the same again each time.
#include "Cli.h"
#include "FuzzCheck.h"
#include "LineReader.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// --locale reads a comma, whatever the environment of the run.
numtext::NumberFormat Comma() {
    numtext::NumberFormat format;
    format.DecimalSeparator = U',';
    return format;
}

// What the tool writes: the first bytes kept, the rest only counted, so that a chart of a million
// rows costs no memory.
class Sink : public std::streambuf {
public:
    std::string kept;
    std::size_t total = 0;

protected:
    int_type overflow(int_type ch) override {
        if (ch != traits_type::eof()) {
            const char c = traits_type::to_char_type(ch);
            xsputn(&c, 1);
        }
        return traits_type::not_eof(ch);
    }
    std::streamsize xsputn(const char* data, std::streamsize size) override {
        const auto count = static_cast<std::size_t>(size);
        kept.append(data, std::min(count, Limit - std::min(Limit, kept.size())));
        total += count;
        return size;
    }

private:
    static constexpr std::size_t Limit = 64 * 1024;
};

class TextSource final : public cli::ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    std::ptrdiff_t Read(char* data, std::size_t size) override {
        const std::size_t count = std::min(size, text_.size());
        std::copy_n(text_.data(), count, data);
        text_.remove_prefix(count);
        return static_cast<std::ptrdiff_t>(count);
    }

private:
    std::string_view text_;
};

struct Run {
    int code;
    std::string out;
    std::size_t outSize;
    std::string err;
};

Run RunOnce(const std::vector<std::string>& args, std::string_view input) {
    Sink out;
    Sink err;
    std::ostream outStream(&out);
    std::ostream errStream(&err);
    TextSource standardInput(input);
    const int code = cli::RunCli(args, outStream, errStream, Comma, standardInput);
    return {code, out.kept, out.total, err.kept};
}

// A batch reads the files its arguments name: the runs happen in an empty folder of their own,
// entered at the first run (after the corpus has been found) and removed at the end, and no
// argument names a path, so that every file named is missing rather than, say, a device without
// end.
class EmptyFolder {
public:
    EmptyFolder()
        : folder_(std::filesystem::temp_directory_path() /
                  ("voltaris-cli-fuzz-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        std::filesystem::current_path(folder_);
    }
    EmptyFolder(const EmptyFolder&) = delete;
    EmptyFolder& operator=(const EmptyFolder&) = delete;
    ~EmptyFolder() {
        std::error_code ignored;
        std::filesystem::current_path(folder_.parent_path(), ignored);
        std::filesystem::remove(folder_, ignored);
    }

private:
    std::filesystem::path folder_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Arguments separated by NUL bytes, as in /proc/PID/cmdline; after the first NUL followed by
    // 0x01, what a batch reads on its standard input.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::size_t split = bytes.find(std::string_view("\0\x01", 2));
    const std::string_view argText = bytes.substr(0, split);
    const std::string_view input =
        split == std::string_view::npos ? std::string_view() : bytes.substr(split + 2);
    std::vector<std::string> args;
    if (!argText.empty()) {
        args.emplace_back();
        for (const char c : argText) {
            if (c == '\0') {
                args.emplace_back();
            } else {
                args.back() += c;
            }
        }
    }
    for (const std::string& arg : args) {
        if (arg.find('/') != std::string::npos) {
            return 0;
        }
    }
    static const EmptyFolder runFolder;

    const Run run = RunOnce(args, input);
    // Output into a string never fails, so 1 is never the answer here.
    FUZZ_CHECK(run.code == cli::ExitConverted || run.code == cli::ExitUsage ||
               run.code == cli::ExitStepFailed || run.code == cli::ExitNotConverted ||
               run.code == cli::ExitMalformed);
    switch (run.code) {
    case cli::ExitConverted:
        FUZZ_CHECK(run.err.empty());
        break;
    case cli::ExitUsage:
        FUZZ_CHECK(run.err.rfind("voltaris-cli : ", 0) == 0);
        break;
    case cli::ExitStepFailed:
        FUZZ_CHECK(run.err.find("Valeur convertie (avec erreur)\n") != std::string::npos);
        break;
    case cli::ExitNotConverted:
        FUZZ_CHECK(run.err.find("Valeur non convertie\n") != std::string::npos);
        break;
    case cli::ExitMalformed:
        FUZZ_CHECK(!run.err.empty());
        break;
    default:
        break;
    }

    const Run again = RunOnce(args, input);
    FUZZ_CHECK(again.code == run.code && again.out == run.out && again.outSize == run.outSize &&
               again.err == run.err);
    return 0;
}
