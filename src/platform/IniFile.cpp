// SPDX-License-Identifier: MIT
// Stands for the platform's INI file object: typed reads and writes of one preferences file.
#include "IniFile.h"

#include "IniDocument.h"
#include "numtext.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

// The platform's profile reader hands back at most this many characters of a value.
constexpr qsizetype MaxValueLength = 2047;

// How long a read waits for a writer's lock before it reads anyway, and a write in place for the
// lock before it gives up: another instance holds it for milliseconds; anyone holding it longer
// must not keep the program from starting or from closing.
constexpr auto ReadLockWait = std::chrono::milliseconds(200);
constexpr auto WriteLockWait = std::chrono::seconds(2);

// A descriptor closed with its owner.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Opens an existing file, never creating one: without O_CREAT, another user's file in a sticky
// folder opens even where fs.protected_regular forbids creating there. Non-blocking, so that a
// named pipe does not wait for a writer; the caller then sees it is no regular file.
int OpenExisting(const QString& fileName, int access) {
    const QByteArray name = QFile::encodeName(fileName);
    int fd = -1;
    do {
        fd = ::open(name.constData(), access | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// A regular file of a size we read: anything else is no preferences file.
bool IsReadableKind(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size <= IniFile::MaxFileSize;
}

bool LockWithin(int fd, int operation, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, operation | LOCK_NB) == 0) {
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

// The whole file from its first byte, at most MaxFileSize bytes; nothing when it is larger (it
// may have grown since it was looked at) or a read fails.
std::optional<QByteArray> ReadFrom(int fd) {
    QByteArray bytes;
    constexpr qsizetype Chunk = 64 * 1024;
    for (;;) {
        const qsizetype have = bytes.size();
        bytes.resize(have + Chunk);
        const ssize_t count = ::pread(fd, bytes.data() + have, Chunk, have);
        if (count < 0 && errno == EINTR) {
            bytes.resize(have);
            continue;
        }
        if (count < 0) {
            return std::nullopt;
        }
        bytes.resize(have + count);
        if (bytes.size() > IniFile::MaxFileSize) {
            return std::nullopt;
        }
        if (count == 0) {
            return bytes;
        }
    }
}

std::optional<QByteArray> ReadBytes(const QString& fileName) {
    const Descriptor file(OpenExisting(fileName, O_RDONLY));
    struct stat st {};
    if (file.get() < 0 || ::fstat(file.get(), &st) != 0 || !IsReadableKind(st)) {
        return std::nullopt;
    }
    // A file being written in place is read once that write is done; a lock held for longer is
    // not waited for.
    [[maybe_unused]] const bool locked = LockWithin(file.get(), LOCK_SH, ReadLockWait);
    return ReadFrom(file.get());
}

bool WriteAllAt(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t count = ::pwrite(fd, bytes.constData() + done,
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

// The file's own mode bits; the "User" flags say what this process may do, which is not a mode.
constexpr QFileDevice::Permissions FileModeBits =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
    QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

// Read-only as the file system's read-only attribute is: no write bit for anyone. Root could write
// such a file regardless, so the bits are looked at rather than asking whether a write would work.
bool IsReadOnly(const QFileInfo& info) {
    return !(info.permissions() &
             (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// Whether the rename over the file would be refused by a sticky folder (mode 1777, as /tmp):
// there only the file's owner, the folder's owner or root may replace it.
bool StickyFolderForbidsReplacing(const QString& folder, const struct stat& file) {
    struct stat dir {};
    if (::stat(QFile::encodeName(folder).constData(), &dir) != 0 || (dir.st_mode & S_ISVTX) == 0) {
        return false;
    }
    const uid_t me = ::geteuid();
    return me != 0 && me != file.st_uid && me != dir.st_uid;
}

QString CutValue(QString value) {
    if (value.size() > MaxValueLength) {
        qsizetype length = MaxValueLength;
        if (value[length - 1].isHighSurrogate()) {
            --length; // never leave half a character at the end
        }
        value.truncate(length);
    }
    return value;
}

} // namespace

struct IniFile::LockedFile {
    explicit LockedFile(int fd) : descriptor(fd) {}
    Descriptor descriptor; // closing it releases the lock
};

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {}

IniFile::~IniFile() = default;

QString IniFile::ReadString(QAnyStringView section, QAnyStringView key,
                            const QString& defaultValue) const {
    // While this object holds the file locked, a second descriptor would wait for its own lock.
    const std::optional<QByteArray> bytes =
        inPlace_ ? ReadFrom(inPlace_->descriptor.get()) : ReadBytes(fileName_);
    if (!bytes) {
        return defaultValue;
    }
    const std::optional<QString> value =
        IniDocument(*bytes).value(section.toString(), key.toString());
    return value ? CutValue(*value) : defaultValue;
}

std::int32_t IniFile::ReadInteger(QAnyStringView section, QAnyStringView key,
                                  std::int32_t defaultValue) const {
    QString text = ReadString(section, key);
    if (text.size() > 2 && (text.startsWith(u"0x") || text.startsWith(u"0X"))) {
        text.replace(0, 2, u'$');
    }
    return numtext::ParseInteger(text.toStdString()).value_or(defaultValue);
}

double IniFile::ReadFloat(QAnyStringView section, QAnyStringView key, double defaultValue,
                          const numtext::NumberFormat& format) const {
    return numtext::ParseReal(ReadString(section, key).toStdString(), format)
        .value_or(defaultValue);
}

void IniFile::WriteString(QAnyStringView section, QAnyStringView key, QAnyStringView value) {
    if (inPlace_) {
        WriteInPlace(section.toString(), key.toString(), value.toString());
        return;
    }
    // The file's present contents are the base of the new ones: a file that exists but cannot be
    // read is never replaced by a file holding only the new entry, and neither is anything that is
    // no regular file of a sane size.
    QByteArray old;
    std::optional<QFileDevice::Permissions> permissions;
    std::optional<std::pair<uid_t, gid_t>> owner;
    const QByteArray name = QFile::encodeName(fileName_);
    struct stat st {}; // follows a symbolic link to its target
    const bool exists = ::stat(name.constData(), &st) == 0;
    if (!exists && errno != ENOENT) {
        throw IniWriteError(fileName_);
    }
    const QFileInfo info(fileName_);
    if (exists) {
        permissions = info.permissions() & FileModeBits;
        owner = {st.st_uid, st.st_gid};
        if (!IsReadableKind(st) || IsReadOnly(info)) {
            throw IniWriteError(fileName_);
        }
        if (StickyFolderForbidsReplacing(info.canonicalPath(), st)) {
            WriteInPlace(section.toString(), key.toString(), value.toString());
            return;
        }
        std::optional<QByteArray> bytes = ReadBytes(fileName_);
        if (!bytes) {
            throw IniWriteError(fileName_);
        }
        old = std::move(*bytes);
    }

    IniDocument document(old);
    if (!document.setValue(section.toString(), key.toString(), value.toString())) {
        throw IniWriteError(fileName_);
    }
    const QByteArray contents = document.toBytes();

    // QSaveFile writes a temporary file beside the target (the target of a symbolic link), gives it
    // the old file's permissions, flushes it to disk and renames it over the old file; a failure
    // anywhere removes the temporary file and leaves the old one as it was. Where the folder
    // refuses new files the file itself is written (WriteInPlace), which is better than not saving
    // at all. Unbuffered, so that a write the disk refuses (full, over quota) fails here and
    // cancels the save: a buffered QSaveFile flushes only in commit(), which then ignores the
    // flush's failure and renames a truncated file over the old one.
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (exists && !QFileInfo(info.canonicalPath()).isWritable()) {
            WriteInPlace(section.toString(), key.toString(), value.toString());
            return;
        }
        throw IniWriteError(fileName_);
    }
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        throw IniWriteError(fileName_);
    }
    if (!file.commit()) {
        throw IniWriteError(fileName_);
    }
    // The new file belongs to whoever saved it. It goes back to the old file's owner and group
    // (which root may always do, and others at least for a group of their own), so that a save by
    // another user, root above all, does not leave the owner a file he may no longer write.
    const QFileInfo saved(fileName_);
    if (owner && (saved.ownerId() != owner->first || saved.groupId() != owner->second)) {
        if (::chown(name.constData(), owner->first, owner->second) != 0) {
            [[maybe_unused]] const int groupOnly =
                ::chown(name.constData(), static_cast<uid_t>(-1), owner->second);
        }
    }
    // The new file gets the old one's permissions, except that QSaveFile always grants its owner
    // reading and writing; a file the owner could not read keeps that restriction.
    if (permissions && (QFileInfo(fileName_).permissions() & FileModeBits) != *permissions) {
        QFile::setPermissions(fileName_, *permissions);
    }
}

void IniFile::WriteInPlace(const QString& section, const QString& key, const QString& value) {
    // One descriptor from the read to the write, locked, so that no other save comes in between;
    // the lock stays until this object goes, so that the rest of the same save follows at once.
    if (!inPlace_) {
        auto file = std::make_unique<LockedFile>(OpenExisting(fileName_, O_RDWR));
        const int fd = file->descriptor.get();
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || !IsReadableKind(st) ||
            !LockWithin(fd, LOCK_EX, WriteLockWait)) {
            throw IniWriteError(fileName_);
        }
        inPlace_ = std::move(file);
    }
    const int fd = inPlace_->descriptor.get();
    const std::optional<QByteArray> old = ReadFrom(fd);
    if (!old) {
        throw IniWriteError(fileName_);
    }
    IniDocument document(*old);
    if (!document.setValue(section, key, value)) {
        throw IniWriteError(fileName_);
    }
    const QByteArray contents = document.toBytes();

    // Not truncated first: a full disk would then leave the file short. The new contents go over
    // the old ones in one write and only then is the length set, so that a failure on the way can
    // put the old contents back in the room they had.
    if (WriteAllAt(fd, contents) && ::ftruncate(fd, contents.size()) == 0 && ::fsync(fd) == 0) {
        return;
    }
    WriteAllAt(fd, *old);
    [[maybe_unused]] const int cut = ::ftruncate(fd, old->size());
    ::fsync(fd);
    throw IniWriteError(fileName_);
}

void IniFile::WriteInteger(QAnyStringView section, QAnyStringView key, std::int32_t value) {
    WriteString(section, key, QString::fromStdString(numtext::FormatInteger(value)));
}

void IniFile::WriteFloat(QAnyStringView section, QAnyStringView key, double value,
                         const numtext::NumberFormat& format) {
    WriteString(section, key, QString::fromStdString(numtext::FormatGeneral(value, format)));
}

void IniFile::WriteBool(QAnyStringView section, QAnyStringView key, bool value) {
    WriteString(section, key, value ? u"1" : u"0");
}

} // namespace platform
