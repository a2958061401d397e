// SPDX-License-Identifier: MIT
// Stands for the platform's INI file object: typed reads and writes of one preferences file.
#include "IniFile.h"

#include "IniDocument.h"
#include "numtext.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <utility>

#include <sys/types.h>
#include <unistd.h>

namespace platform {

namespace {

// The platform's profile reader hands back at most this many characters of a value.
constexpr qsizetype MaxValueLength = 2047;

std::optional<QByteArray> ReadBytes(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return std::nullopt;
    }
    return bytes;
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

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {}

QString IniFile::ReadString(QAnyStringView section, QAnyStringView key,
                            const QString& defaultValue) const {
    const std::optional<QByteArray> bytes = ReadBytes(fileName_);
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
    // The file's present contents are the base of the new ones: a file that exists but cannot be
    // read is never replaced by a file holding only the new entry.
    QByteArray old;
    std::optional<QFileDevice::Permissions> permissions;
    std::optional<std::pair<uid_t, gid_t>> owner;
    const QFileInfo info(fileName_); // follows a symbolic link to its target
    if (info.exists()) {
        permissions = info.permissions() & FileModeBits;
        owner = {info.ownerId(), info.groupId()};
        if (!info.isFile() || IsReadOnly(info)) {
            throw IniWriteError(fileName_);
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
        if (permissions && !QFileInfo(info.canonicalPath()).isWritable()) {
            WriteInPlace(old, contents);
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
        const QByteArray name = QFile::encodeName(fileName_);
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

void IniFile::WriteInPlace(const QByteArray& old, const QByteArray& contents) {
    // Not truncated first: QSaveFile's own fallback would cut the file to nothing before writing,
    // and a full disk would then leave it short. The new contents go over the old ones and only
    // then is the length set, so that a failure on the way can put the old contents back in the
    // room they had.
    QFile file(fileName_);
    if (!file.open(QIODevice::ReadWrite | QIODevice::Unbuffered)) {
        throw IniWriteError(fileName_);
    }
    if (file.write(contents) == contents.size() && file.resize(contents.size()) &&
        ::fsync(file.handle()) == 0) {
        return;
    }
    file.seek(0);
    file.write(old);
    file.resize(old.size());
    ::fsync(file.handle());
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
