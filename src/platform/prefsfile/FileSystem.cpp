// SPDX-License-Identifier: MIT
// The few file-system calls the preferences file needs beyond Qt's: links followed only when they
// are the user's own, bounded reads, locks, whole replacements and in-place writes.
#include "platform/prefsfile/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtGlobal>

#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX)
#include <cerrno>

#include <climits>

#include <fcntl.h>
#include <pwd.h>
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
    return {S_ISREG(st.st_mode),
            static_cast<qint64>(st.st_size),
            {st.st_uid, st.st_gid},
            static_cast<std::uint32_t>(st.st_mode & 07777)};
}

// As many links as the system itself follows before it calls a name a loop.
constexpr int MaxLinks = 40;

// The marker of Replace's named temporaries: "<file name>.voltaris-save-" and six characters.
constexpr char TemporaryMarker[] = ".voltaris-save-";

int OpenRetrying(const char* name, int flags, mode_t mode = 0) {
    int fd = -1;
    do {
        fd = ::open(name, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool WriteWhole(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count =
            ::write(fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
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

// Flushes the folder's entries, so that the new name survives a power cut as well.
void SyncFolder(const QByteArray& folder) {
    const int fd = OpenRetrying(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// "<file>.voltaris-save-" and six random letters or digits.
QByteArray TemporaryName(const QByteArray& target) {
    static constexpr char Letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + TemporaryMarker;
    for (int i = 0; i < 6; ++i) {
        name.append(Letters[QRandomGenerator::global()->bounded(int(sizeof(Letters) - 1))]);
    }
    return name;
}

// The folder is not there, or takes no new file from this process.
bool CannotCreate(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENOENT ||
           error == ENOTDIR;
}

} // namespace

std::optional<QString> FollowOwnLinks(const QString& fileName) {
    QString name = fileName;
    const uid_t me = ::geteuid();
    for (int links = 0; links <= MaxLinks; ++links) {
        const QByteArray encoded = QFile::encodeName(name);
        struct stat st {};
        if (::lstat(encoded.constData(), &st) != 0) {
            if (errno == ENOENT) {
                return name; // a file still to be made
            }
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            return name;
        }
        if (st.st_uid != me && st.st_uid != 0) {
            return std::nullopt;
        }
        // The link's own text, one step at a time, so that every link on the way is looked at.
        QByteArray target(static_cast<qsizetype>(PATH_MAX) + 1, '\0');
        const ssize_t length =
            ::readlink(encoded.constData(), target.data(), static_cast<std::size_t>(target.size()));
        if (length <= 0 || length >= target.size()) {
            return std::nullopt;
        }
        target.truncate(length);
        const QString text = QFile::decodeName(target);
        name = QDir::isAbsolutePath(text) ? text : QFileInfo(name).absolutePath() + u'/' + text;
    }
    return std::nullopt;
}

PathLookup LookUp(const QString& fileName) {
    struct stat st {};
    if (::lstat(QFile::encodeName(fileName).constData(), &st) == 0) {
        return {false, FromStat(st)};
    }
    return {errno != ENOENT, std::nullopt};
}

bool IsTemporaryName(const QString& name, const QString& fileName) {
    const QString prefix = QFileInfo(fileName).fileName() + QLatin1String(TemporaryMarker);
    return name.size() == prefix.size() + 6 && name.startsWith(prefix);
}

void RemoveStaleTemporaries(const QString& fileName) {
    const QFileInfo info(fileName);
    const QString folder = info.absolutePath();
    // Every name is looked at rather than matched with a pattern, which a file name holding "[" or
    // "*" would turn into another one.
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const uid_t me = ::geteuid();
    for (const QString& name : names) {
        if (!IsTemporaryName(name, fileName)) {
            continue;
        }
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        struct stat st {};
        if (::lstat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == me) {
            ::unlink(path.constData());
        }
    }
}

ReplaceResult Replace(const Replacement& replacement) {
    const QFileInfo info(replacement.fileName);
    const QByteArray target = QFile::encodeName(replacement.fileName);
    const QByteArray folder = QFile::encodeName(info.absolutePath());
    const bool exists = replacement.old.has_value();

    // A file without a name first, where the file system makes one; else a named temporary.
    QByteArray temporary;
    int fd = -1;
#if defined(O_TMPFILE)
    // The name is given through /proc (linkat with AT_EMPTY_PATH would need a privilege), which a
    // chroot may lack.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd = OpenRetrying(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd < 0 && CannotCreate(errno)) {
            return ReplaceResult::FolderRefuses;
        }
    }
#endif
    if (fd < 0) {
        // Made as open() makes a file, 0666 less the umask, until the old file's mode is set.
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            temporary = TemporaryName(target);
            fd = OpenRetrying(temporary.constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
            if (fd < 0 && errno != EEXIST) {
                return CannotCreate(errno) ? ReplaceResult::FolderRefuses : ReplaceResult::Failed;
            }
        }
        if (fd < 0) {
            return ReplaceResult::Failed;
        }
    }
    const auto fail = [&](ReplaceResult result) {
        ::close(fd);
        if (!temporary.isEmpty()) {
            ::unlink(temporary.constData());
        }
        return result;
    };

    // The new file takes the old one's owner, group and mode before it has its name, so that it
    // is never seen with other ones. Root may give any owner, others at least a group of their
    // own; a failure is left alone: the file is saved, only its owner is not the old one.
    if (exists) {
        const Status& old = *replacement.old;
        struct stat st {};
        if (::fstat(fd, &st) == 0 &&
            (st.st_uid != old.owner.user || st.st_gid != old.owner.group)) {
            if (::fchown(fd, old.owner.user, old.owner.group) != 0) {
                [[maybe_unused]] const int groupOnly =
                    ::fchown(fd, static_cast<uid_t>(-1), old.owner.group);
            }
        }
        ::fchmod(fd, static_cast<mode_t>(old.mode));
    }
    if (!WriteWhole(fd, replacement.contents) || ::fsync(fd) != 0) {
        return fail(ReplaceResult::Failed);
    }

    if (temporary.isEmpty()) {
        // The unnamed file gets its name. A new file takes the final name at once, which fails if
        // someone made it meanwhile; an existing one is replaced by a rename, which needs a name
        // to rename from.
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
        const auto link = [&](const QByteArray& name) {
            return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(),
                            AT_SYMLINK_FOLLOW) == 0;
        };
        if (!exists) {
            if (link(target)) {
                ::close(fd);
                SyncFolder(folder);
                return ReplaceResult::Done;
            }
            return fail(errno == EEXIST ? ReplaceResult::Exists : ReplaceResult::Failed);
        }
        for (int attempt = 0; attempt < 100 && temporary.isEmpty(); ++attempt) {
            const QByteArray name = TemporaryName(target);
            if (link(name)) {
                temporary = name;
            } else if (errno != EEXIST) {
                return fail(ReplaceResult::Failed);
            }
        }
        if (temporary.isEmpty()) {
            return fail(ReplaceResult::Failed);
        }
    }

    if (!exists) {
        if (::link(temporary.constData(), target.constData()) != 0) {
            return fail(errno == EEXIST ? ReplaceResult::Exists : ReplaceResult::Failed);
        }
        ::unlink(temporary.constData());
    } else if (::rename(temporary.constData(), target.constData()) != 0) {
        return fail(ReplaceResult::Failed);
    }
    ::close(fd);
    SyncFolder(folder);
    return ReplaceResult::Done;
}

bool StickyFolderForbidsReplacing(const QString& folder, const Owner& file) {
    struct stat dir {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0) {
        return false;
    }
    const uid_t me = ::geteuid();
    return me != 0 && me != file.user && me != dir.st_uid;
}

QString AccountHome() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE &&
           buffer.size() < (std::size_t{1} << 20)) {
        buffer.resize(buffer.size() * 2);
    }
    return found && found->pw_dir ? QFile::decodeName(found->pw_dir) : QString();
}

File File::openExisting(const QString& fileName, Access access) {
    const QByteArray name = QFile::encodeName(fileName);
    const int flags = access == Access::ReadWrite ? O_RDWR : O_RDONLY;
    int fd = -1;
    do {
        fd = ::open(name.constData(), flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    return File(fd);
}

File::~File() {
    if (handle_ >= 0) {
        ::close(handle_);
    }
}

bool File::isStill(const QString& fileName) const {
    struct stat mine {};
    struct stat named {};
    return ::fstat(handle_, &mine) == 0 &&
           ::lstat(QFile::encodeName(fileName).constData(), &named) == 0 &&
           mine.st_dev == named.st_dev && mine.st_ino == named.st_ino;
}

std::optional<Status> File::status() const {
    struct stat st {};
    if (::fstat(handle_, &st) != 0) {
        return std::nullopt;
    }
    return FromStat(st);
}

File::LockResult File::lockWithin(Lock lock, std::chrono::milliseconds wait) const {
    const int operation = lock == Lock::Exclusive ? LOCK_EX : LOCK_SH;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(handle_, operation | LOCK_NB) == 0) {
            return LockResult::Locked;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            // NFS, where flock is a byte-range lock that a file open for reading cannot hold
            // exclusively (EBADF), or a file system without locks.
            return LockResult::Unsupported;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return LockResult::Busy;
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
// without creating and with FILE_FLAG_OPEN_REPARSE_POINT to look at links and their owners,
// GetFileInformationByHandle, LockFileEx, ReadFile/WriteFile at an offset, SetEndOfFile,
// FlushFileBuffers, a temporary made with CREATE_NEW and ReplaceFileW or MoveFileExW, the profile
// folder for AccountHome; owners do not carry over there), with `handle_` holding that system's
// handle.
#error "platform::fs has no implementation for this system yet"

#endif

} // namespace platform::fs
