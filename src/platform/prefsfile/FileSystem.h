// SPDX-License-Identifier: MIT
// The few file-system calls the preferences file needs beyond Qt's: links followed only when they
// are the user's own, bounded reads, locks, whole replacements and in-place writes.
#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform::fs {

// A file's owner and group as the system numbers them.
struct Owner {
    std::uint32_t user = 0;
    std::uint32_t group = 0;
};

struct Status {
    bool regular = false; // a regular file, not a folder, pipe, device or socket
    qint64 size = 0;
    Owner owner;
    std::uint32_t mode = 0; // the permission bits, 07777 at most
};

// What looking a name up found: the file's status, no file at all, or a failure to look.
struct PathLookup {
    bool failed = false;
    std::optional<Status> status; // empty when there is no such file (or looking failed)
};

// The name that `fileName` stands for once every symbolic link in its last component is followed,
// each link belonging to the user running the program or to root; the name itself when it is no
// link. Nothing for a link that belongs to anyone else (someone who may write the folder can plant
// one that points at the user's private files), a loop, or a name that cannot be looked at.
std::optional<QString> FollowOwnLinks(const QString& fileName);

// The file itself, never a symbolic link's target: give it a name from FollowOwnLinks.
PathLookup LookUp(const QString& fileName);

// The file and its folder, the contents of a new file and what it takes over from the old one.
struct Replacement {
    QString fileName; // from FollowOwnLinks
    QByteArray contents;
    std::optional<Status> old; // the file it replaces; nothing when it makes a new one
};

enum class ReplaceResult {
    Done,
    FolderRefuses, // no new file can be made in the folder (permissions, read-only file system)
    Exists,        // the file was made by someone else meanwhile: the caller starts again
    Failed,        // a write or a flush the disk refused (full, over quota), nothing changed
};

// Writes the contents into a new file of the folder, with the old file's mode, owner and group
// where it can, flushes it and puts it in place of the old file in one step: a reader or a crash
// sees the old file or the new one, never a part. The new file has no name until then where the
// system allows it; elsewhere, and for the last step of replacing an existing file, it has a name
// that IsTemporaryName knows, which a crash can leave behind (RemoveStaleTemporaries).
ReplaceResult Replace(const Replacement& replacement);

// Whether `name` (a file name without its folder) is one of the temporaries Replace makes for
// `fileName`.
bool IsTemporaryName(const QString& name, const QString& fileName);

// Removes the temporaries Replace left beside `fileName` when a save was cut short: regular files
// of this user with such a name. Only to be called while holding the file's exclusive lock,
// when no other save can be using one.
void RemoveStaleTemporaries(const QString& fileName);

// Whether a sticky folder (mode 1777, as /tmp) would refuse this process replacing a file that
// `file` owns: there only the file's owner, the folder's owner or root may rename over it.
bool StickyFolderForbidsReplacing(const QString& folder, const Owner& file);

// The home folder that the password database gives the user running the program; empty when it
// gives none.
QString AccountHome();

// An existing file opened for reading or for reading and writing, closed (and its lock released)
// with the object.
class File {
public:
    enum class Access { Read, ReadWrite };
    enum class Lock { Shared, Exclusive };

    // Never creates a file: without creation, another user's file in a sticky folder opens even
    // where the system forbids creating there. Never waits for a named pipe's writer either; the
    // caller then sees through status() that it is no regular file. Never follows a symbolic link:
    // give it a name from FollowOwnLinks.
    static File openExisting(const QString& fileName, Access access);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const { return handle_ >= 0; }
    // Whether `fileName` still names this file: a save that replaced it meanwhile made another.
    bool isStill(const QString& fileName) const;
    std::optional<Status> status() const;

    enum class LockResult {
        Locked,
        Busy,        // someone else held it for all of `wait`
        Unsupported, // the file system takes no such lock (some network file systems)
    };

    // An advisory lock on the whole file, tried until `wait` has passed.
    LockResult lockWithin(Lock lock, std::chrono::milliseconds wait) const;

    // The whole file from its first byte; nothing when it holds more than `maxSize` bytes (it may
    // have grown since it was looked at) or a read fails.
    std::optional<QByteArray> readAll(qint64 maxSize) const;

    // `bytes` written from the first byte on, leaving whatever follows them.
    bool writeAtStart(const QByteArray& bytes) const;
    bool resize(qint64 size) const;
    // Waits until the contents have reached the disk.
    bool sync() const;

private:
    explicit File(int handle) : handle_(handle) {}

    int handle_ = -1; // the system's descriptor
};

} // namespace platform::fs
