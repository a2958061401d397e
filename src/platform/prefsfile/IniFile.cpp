// SPDX-License-Identifier: MIT
// Stands for the platform's INI file object: typed reads and writes of one preferences file.
#include "platform/prefsfile/IniFile.h"

#include "engine/numtext.h"
#include "platform/prefsfile/FileSystem.h"
#include "platform/prefsfile/IniDocument.h"

#include <QFileInfo>

#include <chrono>
#include <optional>
#include <utility>

namespace platform {

namespace {

// The platform's profile reader hands back at most this many characters of a value.
constexpr qsizetype MaxValueLength = 2047;

// How long a read waits for a writer's lock before it reads anyway, and a write in place for the
// lock before it gives up: another instance holds it for milliseconds; anyone holding it longer
// must not keep the program from starting or from closing.
constexpr auto ReadLockWait = std::chrono::milliseconds(200);
constexpr auto WriteLockWait = std::chrono::seconds(2);

// A regular file of a size we read: anything else is no preferences file.
bool IsReadableKind(const fs::Status& status) {
    return status.regular && status.size <= IniFile::MaxFileSize;
}

std::optional<QByteArray> ReadBytes(const QString& fileName) {
    const std::optional<QString> name = fs::FollowOwnLinks(fileName);
    if (!name) {
        return std::nullopt;
    }
    const fs::File file = fs::File::openExisting(*name, fs::File::Access::Read);
    std::optional<fs::Status> status;
    if (!file.isOpen() || !(status = file.status()) || !IsReadableKind(*status)) {
        return std::nullopt;
    }
    // A file being written in place is read once that write is done; a lock held for longer is
    // not waited for.
    [[maybe_unused]] const fs::File::LockResult locked =
        file.lockWithin(fs::File::Lock::Shared, ReadLockWait);
    return file.readAll(IniFile::MaxFileSize);
}

// Read-only as the file system's read-only attribute is: no write bit for anyone. Root could write
// such a file regardless, so the bits are looked at rather than asking whether a write would work.
bool IsReadOnly(const fs::Status& status) {
    return (status.mode & 0222) == 0;
}

// How many times a save looks at the file again when another save replaced or made it meanwhile.
constexpr int MaxAttempts = 20;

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
    explicit LockedFile(fs::File opened) : file(std::move(opened)) {}
    fs::File file; // closing it releases the lock
};

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {}

IniFile::~IniFile() = default;

QString IniFile::ReadString(QAnyStringView section, QAnyStringView key,
                            const QString& defaultValue) const {
    // While this object holds the file locked, a second descriptor would wait for its own lock.
    const std::optional<QByteArray> bytes =
        inPlace_ ? inPlace_->file.readAll(MaxFileSize) : ReadBytes(fileName_);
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
    WriteEntries(section, {{key.toString(), value.toString()}});
}

void IniFile::WriteEntries(QAnyStringView section, const std::vector<IniEntry>& entries) {
    const QString sectionName = section.toString();
    const auto unwritable = [&] {
        return IniWriteError(fileName_, IniWriteError::Reason::Unwritable);
    };
    const auto failed = [&] { return IniWriteError(fileName_, IniWriteError::Reason::Failed); };
    if (inPlace_) {
        WriteInPlace(fileName_, sectionName, entries);
        return;
    }
    const std::optional<QString> name = fs::FollowOwnLinks(fileName_);
    if (!name) {
        throw unwritable();
    }
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        // The file's present contents are the base of the new ones: a file that exists but cannot
        // be read is never replaced by a file holding only the new entries, and neither is
        // anything that is no regular file of a sane size.
        const fs::PathLookup found = fs::LookUp(*name);
        if (found.failed) {
            throw unwritable();
        }
        fs::File locked;
        QByteArray old;
        std::optional<fs::Status> status = found.status;
        if (status) {
            if (!IsReadableKind(*status) || IsReadOnly(*status)) {
                throw unwritable();
            }
            if (fs::StickyFolderForbidsReplacing(QFileInfo(*name).absolutePath(), status->owner)) {
                WriteInPlace(*name, sectionName, entries);
                return;
            }
            // Locked from the read to the replacement, so that a save made meanwhile by another
            // instance comes wholly before or after this one; a lock on a file that another save
            // has replaced meanwhile locks nothing, and the new one is looked at.
            // Opened for writing where this user may, since some network file systems lock a
            // file exclusively only then; where they take no lock at all, the save still replaces
            // the file whole, only not in turn with another one.
            locked = fs::File::openExisting(*name, fs::File::Access::ReadWrite);
            if (!locked.isOpen()) {
                locked = fs::File::openExisting(*name, fs::File::Access::Read);
            }
            if (!locked.isOpen()) {
                throw unwritable();
            }
            if (locked.lockWithin(fs::File::Lock::Exclusive, WriteLockWait) ==
                fs::File::LockResult::Busy) {
                throw failed();
            }
            if (!locked.isStill(*name)) {
                continue;
            }
            status = locked.status();
            std::optional<QByteArray> bytes;
            if (!status || !IsReadableKind(*status) || IsReadOnly(*status) ||
                !(bytes = locked.readAll(MaxFileSize))) {
                throw unwritable();
            }
            old = std::move(*bytes);
            fs::RemoveStaleTemporaries(*name);
        }

        IniDocument document(old);
        for (const IniEntry& entry : entries) {
            if (!document.setValue(sectionName, entry.key, entry.value)) {
                throw unwritable();
            }
        }
        // Never a file that the next start would read as no file at all.
        const QByteArray contents = document.toBytes();
        if (contents.size() > MaxFileSize) {
            throw unwritable();
        }

        switch (fs::Replace({*name, contents, status})) {
        case fs::ReplaceResult::Done:
            return;
        case fs::ReplaceResult::FolderRefuses:
            // Where the folder refuses new files the file itself is written, which is better than
            // not saving at all; its own lock is taken again there.
            if (!status) {
                throw unwritable();
            }
            locked = fs::File();
            WriteInPlace(*name, sectionName, entries);
            return;
        case fs::ReplaceResult::Exists:
            continue;
        case fs::ReplaceResult::Failed:
            throw failed();
        }
    }
    throw failed();
}

void IniFile::WriteInPlace(const QString& fileName, const QString& section,
                           const std::vector<IniEntry>& entries) {
    // One descriptor from the read to the write, locked, so that no other save comes in between;
    // the lock stays until this object goes, so that the rest of the same save follows at once.
    if (!inPlace_) {
        auto locked = std::make_unique<LockedFile>(
            fs::File::openExisting(fileName, fs::File::Access::ReadWrite));
        const fs::File& file = locked->file;
        std::optional<fs::Status> status;
        if (!file.isOpen() || !(status = file.status()) || !IsReadableKind(*status)) {
            throw IniWriteError(fileName_, IniWriteError::Reason::Unwritable);
        }
        if (file.lockWithin(fs::File::Lock::Exclusive, WriteLockWait) !=
            fs::File::LockResult::Locked) {
            throw IniWriteError(fileName_);
        }
        inPlace_ = std::move(locked);
    }
    const fs::File& file = inPlace_->file;
    const std::optional<QByteArray> old = file.readAll(MaxFileSize);
    if (!old) {
        throw IniWriteError(fileName_, IniWriteError::Reason::Unwritable);
    }
    IniDocument document(*old);
    for (const IniEntry& entry : entries) {
        if (!document.setValue(section, entry.key, entry.value)) {
            throw IniWriteError(fileName_, IniWriteError::Reason::Unwritable);
        }
    }
    const QByteArray contents = document.toBytes();
    if (contents.size() > MaxFileSize) {
        throw IniWriteError(fileName_, IniWriteError::Reason::Unwritable);
    }

    // Not truncated first: a full disk would then leave the file short. The new contents go over
    // the old ones in one write and only then is the length set, so that a failure on the way can
    // put the old contents back in the room they had.
    if (file.writeAtStart(contents) && file.resize(contents.size()) && file.sync()) {
        return;
    }
    file.writeAtStart(*old);
    file.resize(old->size());
    file.sync();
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
