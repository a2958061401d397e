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

namespace platform {

// Bound to one file name; opening touches no file. Every read reads the file afresh and every write
// rewrites it at once, so nothing is pending when the object goes. Only a regular file of at most
// MaxFileSize bytes is read; anything else (a pipe, a device, a directory, a larger file) reads as
// no file and is never written. The file is not held open between calls, except where it is
// written in place (below). Section, key and value texts may be QString, UTF-8 (std::string_view,
// const char*) or UTF-16 views.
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

    // Each write sets "key=value" in the section, creating the file, the section or the entry as
    // needed and keeping every other line byte for byte. The new contents replace the old ones
    // whole (temporary file, flush, rename), with the old file's permissions, owner and group.
    // Where that cannot be done to an existing file (a folder that refuses new files, another
    // user's file in a sticky folder) the file is written in place: under an exclusive advisory
    // lock on the file itself, taken at the first such write and held until the object goes, so
    // that the writes of one save are never interleaved with another program's; the whole new
    // contents are written in one go, and a failure puts the old contents back. Throws
    // IniWriteError when the write cannot be done, in particular for a read-only file (no write
    // permission bit at all), which then stays unchanged.
    void WriteString(QAnyStringView section, QAnyStringView key, QAnyStringView value);
    void WriteInteger(QAnyStringView section, QAnyStringView key, std::int32_t value);
    // The general text, with the given format's DecimalSeparator.
    void WriteFloat(QAnyStringView section, QAnyStringView key, double value,
                    const numtext::NumberFormat& format);
    void WriteBool(QAnyStringView section, QAnyStringView key, bool value);

private:
    struct LockedFile;

    // Sets the entry in the existing file itself, read and written through one descriptor under
    // the lock; on a failure puts the old contents back and throws IniWriteError.
    void WriteInPlace(const QString& section, const QString& key, const QString& value);

    QString fileName_;
    std::unique_ptr<LockedFile> inPlace_; // the file written in place, open and locked
};

} // namespace platform
