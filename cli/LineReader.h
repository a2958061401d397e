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

    // The file at `path` (UTF-8) opened for reading: its descriptor, to be owned by an FdSource,
    // or the negated errno of the failure (-EISDIR for a folder).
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

// The files that a file operand of a batch names. Windows' shells leave a pattern with "*" or "?"
// in the file name to the program: there, the files that match it (not the hidden ones), in the
// order of their names, or the operand itself when none does. Elsewhere the shell has expanded
// them already: the operand itself.
std::vector<std::string> MatchingFiles(const std::string& operand);

// Splits a source into lines without their "\n"; a last line without one is still a line.
class LineReader {
public:
    // Longer lines are not kept: only their first MaxLine bytes are handed out, flagged, and the
    // rest is skipped, so that an input without line breaks (/dev/zero) keeps memory flat.
    static constexpr std::size_t MaxLine = 1024 * 1024;

    // `beforeWait` runs when the next block would have to wait for its bytes.
    LineReader(ByteSource& source, std::function<void()> beforeWait);

    // The next line, valid until the next call; false at the end or on a read error.
    bool Next(std::string_view& line);
    // Whether the line that Next gave last was longer than MaxLine, and cut.
    bool LineTooLong() const { return tooLong_; }
    bool ReadFailed() const { return failed_; }

private:
    bool Fill();
    bool SkipRestOfLine();

    ByteSource& source_;
    std::function<void()> beforeWait_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;   // first byte not yet handed out
    std::size_t end_ = 0;     // end of the bytes read
    std::size_t scanned_ = 0; // bytes from begin_ known to hold no "\n"
    bool atEnd_ = false;
    bool failed_ = false;
    bool tooLong_ = false;
    bool skipping_ = false; // the rest of a line too long is still to be skipped
};

} // namespace cli
