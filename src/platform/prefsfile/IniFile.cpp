// SPDX-License-Identifier: MIT
// Stands for the platform's INI file object: typed reads and writes of one preferences file.
#include "platform/prefsfile/IniFile.h"

#include "engine/numtext.h"
#include "platform/prefsfile/FileSystem.h"
#include "platform/prefsfile/IniDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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
    const fs::File file = fs::File::openExisting(fileName, fs::File::Access::Read);
    std::optional<fs::Status> status;
    if (!file.isOpen() || !(status = file.status()) || !IsReadableKind(*status)) {
        return std::nullopt;
    }
    // A file being written in place is read once that write is done; a lock held for longer is
    // not waited for.
    [[maybe_unused]] const bool locked = file.lockWithin(fs::File::Lock::Shared, ReadLockWait);
    return file.readAll(IniFile::MaxFileSize);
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
    if (inPlace_) {
        WriteInPlace(section.toString(), key.toString(), value.toString());
        return;
    }
    // The file's present contents are the base of the new ones: a file that exists but cannot be
    // read is never replaced by a file holding only the new entry, and neither is anything that is
    // no regular file of a sane size.
    QByteArray old;
    std::optional<QFileDevice::Permissions> permissions;
    std::optional<fs::Owner> owner;
    const fs::PathLookup found = fs::LookUp(fileName_); // follows a symbolic link to its target
    if (found.failed) {
        throw IniWriteError(fileName_);
    }
    const bool exists = found.status.has_value();
    const QFileInfo info(fileName_);
    if (exists) {
        const fs::Status& st = *found.status;
        permissions = info.permissions() & FileModeBits;
        owner = st.owner;
        if (!IsReadableKind(st) || IsReadOnly(info)) {
            throw IniWriteError(fileName_);
        }
        if (fs::StickyFolderForbidsReplacing(info.canonicalPath(), st.owner)) {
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
    if (owner && (saved.ownerId() != owner->user || saved.groupId() != owner->group)) {
        fs::RestoreOwner(fileName_, *owner);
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
        auto locked = std::make_unique<LockedFile>(
            fs::File::openExisting(fileName_, fs::File::Access::ReadWrite));
        const fs::File& file = locked->file;
        std::optional<fs::Status> status;
        if (!file.isOpen() || !(status = file.status()) || !IsReadableKind(*status) ||
            !file.lockWithin(fs::File::Lock::Exclusive, WriteLockWait)) {
            throw IniWriteError(fileName_);
        }
        inPlace_ = std::move(locked);
    }
    const fs::File& file = inPlace_->file;
    const std::optional<QByteArray> old = file.readAll(MaxFileSize);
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
