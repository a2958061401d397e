// SPDX-License-Identifier: MIT
// On Windows, std::cout and std::cerr write through buffers of their own straight to the standard
// handles: a file or a pipe gets the bytes as they are, a console gets the text as UTF-16, whole
// characters only. Elsewhere the standard library's streams are left as they are.
#include "StandardStreams.h"

#include <iostream>

#if defined(_WIN32)

#include <algorithm>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace cli {

std::wstring WideText(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    const auto size = static_cast<int>(std::min<std::size_t>(utf8.size(), INT_MAX));
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), size);
    wide.resize(static_cast<std::size_t>(std::max(length, 0)));
    return wide;
}

std::string Utf8Text(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const auto size = static_cast<int>(std::min<std::size_t>(wide.size(), INT_MAX / 3));
    std::string utf8(static_cast<std::size_t>(size) * 3, '\0');
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(),
                                             static_cast<int>(utf8.size()), nullptr, nullptr);
    utf8.resize(static_cast<std::size_t>(std::max(length, 0)));
    return utf8;
}

std::vector<std::string> Utf8Arguments(int argc, wchar_t** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        args.push_back(Utf8Text(argv[i]));
    }
    return args;
}

namespace {

constexpr std::size_t BufferSize = 64 * 1024;
// Characters handed to the console at once: older consoles refuse much larger writes.
constexpr DWORD ConsoleChunk = 8192;

// The length of the longest prefix of `bytes` that does not end inside a UTF-8 sequence.
std::size_t WholeCharacters(const char* bytes, std::size_t size) {
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(bytes[size - back]);
        if ((byte & 0xC0) == 0x80) {
            continue; // a continuation byte: look further back for its lead
        }
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return length > back ? size - back : size;
    }
    return size;
}

// One standard handle. A console gets UTF-16 through WriteConsoleW, so that it shows the text
// whatever its code page; a character cut by the end of the buffer waits for the next write.
class HandleBuffer final : public std::streambuf {
public:
    explicit HandleBuffer(DWORD which) : handle_(::GetStdHandle(which)), buffer_(BufferSize) {
        DWORD mode = 0;
        console_ = handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE &&
                   ::GetFileType(handle_) == FILE_TYPE_CHAR &&
                   ::GetConsoleMode(handle_, &mode) != 0;
        setp(buffer_.data(), buffer_.data() + buffer_.size());
    }
    HandleBuffer(const HandleBuffer&) = delete;
    HandleBuffer& operator=(const HandleBuffer&) = delete;
    ~HandleBuffer() override { Drain(true); }

protected:
    int_type overflow(int_type c) override {
        if (!Drain(false)) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    int sync() override { return Drain(false) ? 0 : -1; }

private:
    // Writes what the buffer holds (on a console, up to its last whole character unless `all`).
    bool Drain(bool all) {
        const auto size = static_cast<std::size_t>(pptr() - pbase());
        std::size_t written = size;
        if (!failed_ && size > 0) {
            if (console_) {
                written = all ? size : WholeCharacters(pbase(), size);
                failed_ = !WriteConsole(std::string_view(pbase(), written));
            } else {
                failed_ = !WriteBytes(pbase(), size);
            }
        }
        // What is left (part of a character) moves to the front.
        std::copy(pbase() + written, pptr(), buffer_.data());
        setp(buffer_.data(), buffer_.data() + buffer_.size());
        pbump(static_cast<int>(size - written));
        return !failed_;
    }

    bool WriteBytes(const char* data, std::size_t size) const {
        while (size > 0) {
            DWORD count = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, 1U << 30U));
            if (::WriteFile(handle_, data, chunk, &count, nullptr) == 0 || count == 0) {
                return false;
            }
            data += count;
            size -= count;
        }
        return true;
    }

    bool WriteConsole(std::string_view utf8) const {
        const std::wstring wide = WideText(utf8);
        const wchar_t* data = wide.data();
        std::size_t size = wide.size();
        while (size > 0) {
            DWORD count = 0;
            const auto chunk = static_cast<DWORD>(std::min<std::size_t>(size, ConsoleChunk));
            if (::WriteConsoleW(handle_, data, chunk, &count, nullptr) == 0 || count == 0) {
                return false;
            }
            data += count;
            size -= count;
        }
        return true;
    }

    HANDLE handle_;
    bool console_ = false;
    bool failed_ = false;
    std::vector<char> buffer_;
};

} // namespace

StandardStreams::StandardStreams()
    : out_(std::make_unique<HandleBuffer>(STD_OUTPUT_HANDLE)),
      err_(std::make_unique<HandleBuffer>(STD_ERROR_HANDLE)) {
    // Standard input is read through the C runtime (LineReader.cpp): in binary mode, a CRLF stays
    // a CRLF and a Ctrl+Z is a byte like any other.
    ::_setmode(_fileno(stdin), _O_BINARY);
    ::_setmode(_fileno(stdout), _O_BINARY);
    ::_setmode(_fileno(stderr), _O_BINARY);
    savedOut_ = std::cout.rdbuf(out_.get());
    savedErr_ = std::cerr.rdbuf(err_.get());
}

StandardStreams::~StandardStreams() {
    std::cout.flush();
    std::cerr.flush();
    std::cout.rdbuf(savedOut_);
    std::cerr.rdbuf(savedErr_);
}

} // namespace cli

#else

namespace cli {

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

} // namespace cli

#endif
