// SPDX-License-Identifier: MIT
// Lines in blocks of 64 KiB: a line is handed out as a view into the block, and only a line longer
// than the block makes it grow.
#include "LineReader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include "StandardStreams.h"

#include <io.h>
#include <windows.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace cli {

namespace {
constexpr std::size_t BlockSize = 64 * 1024;
}

#if defined(_WIN32)

// Windows' C runtime: files opened by their wide names, so that any name opens whatever the ANSI
// code page; in binary mode, so that the bytes are the file's own (no CRLF folding, no end at
// Ctrl+Z); and not inherited by other programs.
int FdSource::OpenFile(const std::string& path) {
    const std::wstring name = WideText(path);
    const int fd = ::_wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        const int error = errno;
        // Windows refuses to open a folder as a file, with "access denied": say what it is.
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return -EISDIR;
        }
        // A pattern that matched nothing (MatchingFiles) names no file: not an invalid name.
        if (error == EINVAL && path.find_first_of("*?") != std::string::npos) {
            return -ENOENT;
        }
        return -error;
    }
    struct _stat status {};
    if (::_fstat(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFDIR) {
        ::_close(fd);
        return -EISDIR;
    }
    return fd;
}

FdSource::~FdSource() {
    if (owned_) {
        ::_close(fd_);
    }
}

std::ptrdiff_t FdSource::Read(char* data, std::size_t size) {
    return ::_read(fd_, data, static_cast<unsigned>(std::min<std::size_t>(size, INT_MAX)));
}

// The C runtime has no readiness test for a pipe: anything but a regular file may wait, so the
// results go out before each block is read from it.
bool FdSource::WouldWait() const {
    struct _stat status {};
    return ::_fstat(fd_, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG;
}

namespace {

bool SameCharacter(wchar_t a, wchar_t b) {
    return ::CompareStringOrdinal(&a, 1, &b, 1, TRUE) == CSTR_EQUAL;
}

// A file name against a pattern of "*" (any characters) and "?" (one), letter case aside, as the
// file system compares names. The file system's own search also matches the short 8.3 names
// ("*.txt" finds "notes.txt2" through "NOTES~1.TXT"): only the long name counts.
bool NameMatches(std::wstring_view pattern, std::wstring_view name) {
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t star = std::wstring_view::npos;
    std::size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == L'?' || SameCharacter(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (star != std::wstring_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') {
        ++p;
    }
    return p == pattern.size();
}

} // namespace

std::vector<std::string> MatchingFiles(const std::string& operand) {
    const auto folderEnd = operand.find_last_of("\\/:");
    const std::size_t nameStart = folderEnd == std::string::npos ? 0 : folderEnd + 1;
    if (operand.find_first_of("*?", nameStart) == std::string::npos) {
        return {operand};
    }
    const std::wstring pattern = WideText(operand.substr(nameStart));
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileExW(WideText(operand).c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        return {operand};
    }
    std::vector<std::wstring> names;
    do {
        const std::wstring_view name = found.cFileName;
        const bool hidden =
            (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        if (name != L"." && name != L".." && !hidden && NameMatches(pattern, name)) {
            names.emplace_back(name);
        }
    } while (::FindNextFileW(search, &found) != 0);
    ::FindClose(search);
    if (names.empty()) {
        return {operand};
    }
    std::ranges::sort(names, [](const std::wstring& a, const std::wstring& b) {
        const int order = ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                                 static_cast<int>(b.size()), TRUE);
        return order == CSTR_EQUAL ? a < b : order == CSTR_LESS_THAN;
    });
    std::vector<std::string> files;
    for (const auto& name : names) {
        files.push_back(operand.substr(0, nameStart) + Utf8Text(name));
    }
    return files;
}

#else

std::vector<std::string> MatchingFiles(const std::string& operand) {
    return {operand};
}

int FdSource::OpenFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -errno;
    }
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode)) {
        ::close(fd);
        return -EISDIR;
    }
    return fd;
}

FdSource::~FdSource() {
    if (owned_) {
        ::close(fd_);
    }
}

std::ptrdiff_t FdSource::Read(char* data, std::size_t size) {
    for (;;) {
        const auto count = ::read(fd_, data, size);
        if (count >= 0 || errno != EINTR) {
            return count;
        }
    }
}

bool FdSource::WouldWait() const {
    pollfd ready{fd_, POLLIN, 0};
    return ::poll(&ready, 1, 0) == 0;
}

#endif

std::ptrdiff_t MemorySource::Read(char* data, std::size_t size) {
    const auto count = std::min(size, bytes_.size());
    std::memcpy(data, bytes_.data(), count);
    bytes_.remove_prefix(count);
    return static_cast<std::ptrdiff_t>(count);
}

LineReader::LineReader(ByteSource& source, std::function<void()> beforeWait)
    : source_(source), beforeWait_(std::move(beforeWait)), buffer_(BlockSize) {}

bool LineReader::Fill() {
    if (begin_ > 0) {
        // The partial line moves to the front, so that a block is read whole behind it.
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size()) {
        buffer_.resize(buffer_.size() * 2);
    }
    if (beforeWait_ && source_.WouldWait()) {
        beforeWait_();
    }
    const auto count = source_.Read(buffer_.data() + end_, buffer_.size() - end_);
    if (count <= 0) {
        failed_ = count < 0;
        atEnd_ = true;
        return false;
    }
    end_ += static_cast<std::size_t>(count);
    return true;
}

// Drops the bytes up to the end of the line too long that Next handed out; false at the end.
bool LineReader::SkipRestOfLine() {
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
        if (newline != nullptr) {
            begin_ += static_cast<std::size_t>(newline - start) + 1;
            skipping_ = false;
            return true;
        }
        begin_ = end_;
        if (atEnd_ || !Fill()) {
            skipping_ = false;
            return false;
        }
    }
}

bool LineReader::Next(std::string_view& line) {
    tooLong_ = false;
    if (skipping_ && !SkipRestOfLine()) {
        return false;
    }
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const auto* newline =
            static_cast<const char*>(std::memchr(start + scanned_, '\n', end_ - begin_ - scanned_));
        if (newline != nullptr && static_cast<std::size_t>(newline - start) <= MaxLine) {
            const auto length = static_cast<std::size_t>(newline - start);
            line = std::string_view(start, length);
            begin_ += length + 1;
            scanned_ = 0;
            return true;
        }
        scanned_ = end_ - begin_;
        if (newline != nullptr || scanned_ > MaxLine) {
            // Its first bytes stay where they are until the next call; the rest is not kept.
            line = std::string_view(start, MaxLine);
            tooLong_ = true;
            skipping_ = true;
            begin_ += MaxLine;
            scanned_ = 0;
            return true;
        }
        if (atEnd_ || !Fill()) {
            if (begin_ == end_) {
                return false;
            }
            line = std::string_view(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            scanned_ = 0;
            return true;
        }
    }
}

} // namespace cli
