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
#include <io.h>
#else
#include <poll.h>
#include <unistd.h>
#endif

namespace cli {

namespace {
constexpr std::size_t BlockSize = 64 * 1024;
}

#if defined(_WIN32)

// Windows' C runtime: files in binary mode, so that the bytes are the file's own (no CRLF folding,
// no end at Ctrl+Z), and not inherited by other programs.
int FdSource::OpenFile(const std::string& path) {
    const int fd = ::_open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
    if (fd < 0) {
        return -errno;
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

#else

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

bool LineReader::Next(std::string_view& line) {
    for (;;) {
        const char* start = buffer_.data() + begin_;
        const auto* newline =
            static_cast<const char*>(std::memchr(start + scanned_, '\n', end_ - begin_ - scanned_));
        if (newline != nullptr) {
            const auto length = static_cast<std::size_t>(newline - start);
            line = std::string_view(start, length);
            begin_ += length + 1;
            scanned_ = 0;
            return true;
        }
        scanned_ = end_ - begin_;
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
