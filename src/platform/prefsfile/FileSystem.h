// SPDX-License-Identifier: MIT
// The few file-system calls the preferences file needs beyond Qt's: bounded reads, locks, in-place
// writes.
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
};

// What looking a name up found: the file's status, no file at all, or a failure to look.
struct PathLookup {
    bool failed = false;
    std::optional<Status> status; // empty when there is no such file (or looking failed)
};

// Follows a symbolic link to its target.
PathLookup LookUp(const QString& fileName);

// Whether a sticky folder (mode 1777, as /tmp) would refuse this process replacing a file that
// `file` owns: there only the file's owner, the folder's owner or root may rename over it.
bool StickyFolderForbidsReplacing(const QString& folder, const Owner& file);

// Gives the file back to `owner`; where the user cannot be set, at least the group. Failures are
// left alone: the file has been saved, only its owner is not the old one.
void RestoreOwner(const QString& fileName, const Owner& owner);

// An existing file opened for reading or for reading and writing, closed (and its lock released)
// with the object.
class File {
public:
    enum class Access { Read, ReadWrite };
    enum class Lock { Shared, Exclusive };

    // Never creates a file: without creation, another user's file in a sticky folder opens even
    // where the system forbids creating there. Never waits for a named pipe's writer either; the
    // caller then sees through status() that it is no regular file.
    static File openExisting(const QString& fileName, Access access);

    File() = default;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    ~File();

    bool isOpen() const { return handle_ >= 0; }
    std::optional<Status> status() const;

    // An advisory lock on the whole file, tried until `wait` has passed.
    bool lockWithin(Lock lock, std::chrono::milliseconds wait) const;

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
