// SPDX-License-Identifier: MIT
// Lines read from a file, a pipe or memory in fixed-size blocks, so that memory stays flat
// whatever the length of the input, with a hook that runs just before a read would wait.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// Where input bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `data`: how many, 0 at the end, -1 on a read error.
    virtual std::ptrdiff_t Read(char* data, std::size_t size) = 0;
    // True when a Read now would wait for bytes that have not arrived yet (a pipe from a logger).
    virtual bool WouldWait() const { return false; }
};

// A file descriptor; closed at the end when owned (standard input is not). The system calls behind
// it (open, read, the readiness test) are the tool's only ones, in LineReader.cpp, for POSIX and
// for Windows' C runtime.
class FdSource final : public ByteSource {
public:
    static constexpr int StandardInput = 0;

    // The file at `path` opened for reading: its descriptor, to be owned by an FdSource, or the
    // negated errno of the failure (-EISDIR for a folder).
    static int OpenFile(const std::string& path);

    FdSource(int fd, bool owned) : fd_(fd), owned_(owned) {}
    FdSource(const FdSource&) = delete;
    FdSource& operator=(const FdSource&) = delete;
    ~FdSource() override;

    std::ptrdiff_t Read(char* data, std::size_t size) override;
    bool WouldWait() const override;

private:
    int fd_;
    bool owned_;
};

// Bytes already in memory, for tests and benchmarks.
class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    std::ptrdiff_t Read(char* data, std::size_t size) override;

private:
    std::string_view bytes_;
};

// Splits a source into lines without their "\n"; a last line without one is still a line.
class LineReader {
public:
    // `beforeWait` runs when the next block would have to wait for its bytes.
    LineReader(ByteSource& source, std::function<void()> beforeWait);

    // The next line, valid until the next call; false at the end or on a read error.
    bool Next(std::string_view& line);
    bool ReadFailed() const { return failed_; }

private:
    bool Fill();

    ByteSource& source_;
    std::function<void()> beforeWait_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;   // first byte not yet handed out
    std::size_t end_ = 0;     // end of the bytes read
    std::size_t scanned_ = 0; // bytes from begin_ known to hold no "\n"
    bool atEnd_ = false;
    bool failed_ = false;
};

} // namespace cli
