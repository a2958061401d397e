// SPDX-License-Identifier: MIT
// The tool's standard streams and command line as the system hands them over: on Windows, binary
// streams, UTF-8 on a console and the wide command line in UTF-8; elsewhere as they come.
#pragma once

#include <memory>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// For the life of main: standard input, output and error carry the tool's own bytes, so that its
// output is the same on every system (on Windows: no CR added before "\n", no end of input at a
// Ctrl+Z, and a console shown UTF-8 whatever its code page). std::cout and std::cerr write through
// it until it goes.
class StandardStreams {
public:
    StandardStreams();
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;
    ~StandardStreams();

#if defined(_WIN32)
private:
    std::unique_ptr<std::streambuf> out_;
    std::unique_ptr<std::streambuf> err_;
    std::streambuf* savedOut_ = nullptr;
    std::streambuf* savedErr_ = nullptr;
#endif
};

#if defined(_WIN32)

// UTF-8 and the UTF-16 of Windows' wide functions.
std::wstring WideText(std::string_view utf8);
std::string Utf8Text(std::wstring_view wide);

// The arguments of wmain in UTF-8, without the program's name.
std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv);

#endif

} // namespace cli
