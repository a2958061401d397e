// SPDX-License-Identifier: MIT
// Stands for the platform's INI file object: typed reads and writes of one preferences file in the
// private-profile style, each write reaching the disk whole before it returns.
#pragma once

#include "engine/numtext.h"

#include "platform/prefsfile/IniWriteError.h"

#include <QAnyStringView>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// One "key=value" entry to set.
struct IniEntry {
    QString key;
    QString value;
};

// Bound to one file name; opening touches no file. Every read reads the file afresh and every write
// rewrites it at once, so nothing is pending when the object goes. Only a regular file of at most
// MaxFileSize bytes is read; anything else (a pipe, a device, a directory, a larger file) reads as
// no file and is never written. A symbolic link is followed only when it belongs to the user
// running the program or to root; anyone else's link reads as no file and is never written
// through, nor is the file it names made. The file is not held open between calls, except where
// it is written in place (below). Section, key and value texts may be QString, UTF-8
// (std::string_view, const char*) or UTF-16 views.
class IniFile {
public:
    static constexpr qint64 MaxFileSize = 16 * 1024 * 1024;

    explicit IniFile(const QString& fileName);
    ~IniFile(); // releases the file written in place, and its lock

    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& FileName() const { return fileName_; }

    // The value, cut at 2047 characters; `defaultValue` when the file cannot be read or the section
    // or the key is missing. A key present with an empty value reads as empty.
    QString ReadString(QAnyStringView section, QAnyStringView key,
                       const QString& defaultValue = {}) const;

    // "0x"/"0X" followed by digits reads as hexadecimal ("$"); then numtext::ParseInteger.
    // `defaultValue` when the value is missing or not a 32-bit integer.
    std::int32_t ReadInteger(QAnyStringView section, QAnyStringView key,
                             std::int32_t defaultValue) const;

    // numtext::ParseReal with the given format's DecimalSeparator; `defaultValue` when the value
    // is missing or not a number.
    double ReadFloat(QAnyStringView section, QAnyStringView key, double defaultValue,
                     const numtext::NumberFormat& format) const;

    // Sets every "key=value" of `entries` in the section, creating the file, the section or the
    // entries as needed and keeping every other line byte for byte, in one replacement of the file
    // under an exclusive advisory lock on it: another save made at the same time comes wholly
    // before or wholly after. The new contents go to a new file (without a name until it takes the
    // old one's place, where the system allows it), flushed, with the old file's permissions,
    // owner and group; a save cut short leaves the old file whole, and the next save removes a
    // temporary it left. Where no new file can be made beside an existing one (a folder that
    // refuses new files, another user's file in a sticky folder) the file is written in place:
    // under the same lock, taken at the first such write and held until the object goes; the
    // whole new contents are written in one go, and a failure puts the old contents back. Throws
    // IniWriteError when the write cannot be done, with the reason Unwritable for a file that
    // cannot be written at all (a read-only file, no write permission bit at all, stays
    // unchanged; new contents beyond MaxFileSize, which would read back as no file, are never
    // written), Failed for a write that failed on the way.
    void WriteEntries(QAnyStringView section, const std::vector<IniEntry>& entries);

    // WriteEntries with the one entry.
    void WriteString(QAnyStringView section, QAnyStringView key, QAnyStringView value);
    void WriteInteger(QAnyStringView section, QAnyStringView key, std::int32_t value);
    // The general text, with the given format's DecimalSeparator.
    void WriteFloat(QAnyStringView section, QAnyStringView key, double value,
                    const numtext::NumberFormat& format);
    void WriteBool(QAnyStringView section, QAnyStringView key, bool value);

private:
    struct LockedFile;

    // Sets the entries in the existing file itself, read and written through one descriptor under
    // the lock; on a failure puts the old contents back and throws IniWriteError.
    void WriteInPlace(const QString& fileName, const QString& section,
                      const std::vector<IniEntry>& entries);

    QString fileName_;
    std::unique_ptr<LockedFile> inPlace_; // the file written in place, open and locked
};

} // namespace platform
