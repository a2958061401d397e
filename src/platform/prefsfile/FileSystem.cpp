// SPDX-License-Identifier: MIT
// The few file-system calls the preferences file needs beyond Qt's: bounded reads, locks, in-place
// writes.
#include "platform/prefsfile/FileSystem.h"

#include <QFile>
#include <QtGlobal>

#include <thread>
#include <type_traits>
#include <utility>

#if defined(Q_OS_UNIX)
#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace platform::fs {

File::File(File&& other) noexcept : handle_(std::exchange(other.handle_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        File old(std::exchange(handle_, std::exchange(other.handle_, -1)));
    }
    return *this;
}

#if defined(Q_OS_UNIX)

static_assert(std::is_unsigned_v<uid_t> && sizeof(uid_t) <= sizeof(Owner::user));
static_assert(std::is_unsigned_v<gid_t> && sizeof(gid_t) <= sizeof(Owner::group));

namespace {

Status FromStat(const struct stat& st) {
    return {S_ISREG(st.st_mode), static_cast<qint64>(st.st_size), {st.st_uid, st.st_gid}};
}

} // namespace

PathLookup LookUp(const QString& fileName) {
    struct stat st {};
    if (::stat(QFile::encodeName(fileName).constData(), &st) == 0) {
        return {false, FromStat(st)};
    }
    return {errno != ENOENT, std::nullopt};
}

bool StickyFolderForbidsReplacing(const QString& folder, const Owner& file) {
    struct stat dir {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0) {
        return false;
    }
    const uid_t me = ::geteuid();
    return me != 0 && me != file.user && me != dir.st_uid;
}

void RestoreOwner(const QString& fileName, const Owner& owner) {
    const QByteArray name = QFile::encodeName(fileName);
    if (::chown(name.constData(), owner.user, owner.group) != 0) {
        [[maybe_unused]] const int groupOnly =
            ::chown(name.constData(), static_cast<uid_t>(-1), owner.group);
    }
}

File File::openExisting(const QString& fileName, Access access) {
    const QByteArray name = QFile::encodeName(fileName);
    const int flags = access == Access::ReadWrite ? O_RDWR : O_RDONLY;
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return File(fd);
}

File::~File() {
    if (handle_ >= 0) {
        ::close(handle_);
    }
}

std::optional<Status> File::status() const {
    struct stat st {};
    if (::fstat(handle_, &st) != 0) {
        return std::nullopt;
    }
    return FromStat(st);
}

bool File::lockWithin(Lock lock, std::chrono::milliseconds wait) const {
    const int operation = lock == Lock::Exclusive ? LOCK_EX : LOCK_SH;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(handle_, operation | LOCK_NB) == 0) {
            return true;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

std::optional<QByteArray> File::readAll(qint64 maxSize) const {
    QByteArray bytes;
    constexpr qsizetype Chunk = 64 * 1024;
    for (;;) {
        const qsizetype have = bytes.size();
        bytes.resize(have + Chunk);
        const ssize_t count = ::pread(handle_, bytes.data() + have, Chunk, have);
        if (count < 0 && errno == EINTR) {
            bytes.resize(have);
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        bytes.resize(have + count);
        if (bytes.size() > maxSize) {
            return std::nullopt;
        }
        if (count == 0) {
            return bytes;
        }
    }
}

bool File::writeAtStart(const QByteArray& bytes) const {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::pwrite(handle_, bytes.constData() + done,
                                       static_cast<std::size_t>(bytes.size() - done), done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += count;
    }
    return true;
}

bool File::resize(qint64 size) const {
    return ::ftruncate(handle_, size) == 0;
}

bool File::sync() const {
    return ::fsync(handle_) == 0;
}

#else

// Another system starts here: each function above in its own calls (on Windows: CreateFileW
// without creating, GetFileInformationByHandle, LockFileEx, ReadFile/WriteFile at an offset,
// SetEndOfFile, FlushFileBuffers; owners do not carry over there, so RestoreOwner does nothing),
// with `handle_` holding that system's handle.
#error "platform::fs has no implementation for this system yet"

#endif

} // namespace platform::fs
