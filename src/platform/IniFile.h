// SPDX-License-Identifier: MIT
// Stands for the platform's INI file object: typed reads and writes of one preferences file in the
// private-profile style, each write reaching the disk whole before it returns.
#pragma once

#include "numtext.h"

#include "IniWriteError.h"

#include <QAnyStringView>
#include <QString>

#include <cstdint>

namespace platform {

// Bound to one file name; opening touches no file. Every read reads the file afresh and every write
// rewrites it at once, so nothing is pending when the object goes; the file is not held open or
// locked between calls. Section, key and value texts may be QString, UTF-8 (std::string_view,
// const char*) or UTF-16 views.
class IniFile {
public:
    explicit IniFile(const QString& fileName);

    IniFile(const IniFile&) = delete;
    IniFile& operator=(const IniFile&) = delete;

    const QString& fileName() const { return fileName_; }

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
    // whole (temporary file, flush, rename), with the old file's permissions, owner and group;
    // only where the folder refuses new files is the file written in place, and a failure there
    // puts the old contents back. Throws IniWriteError when the write cannot be done, in
    // particular for a read-only file (no write permission bit at all), which then stays
    // unchanged.
    void WriteString(QAnyStringView section, QAnyStringView key, QAnyStringView value);
    void WriteInteger(QAnyStringView section, QAnyStringView key, std::int32_t value);
    // The general text, with the given format's DecimalSeparator.
    void WriteFloat(QAnyStringView section, QAnyStringView key, double value,
                    const numtext::NumberFormat& format);
    void WriteBool(QAnyStringView section, QAnyStringView key, bool value);

private:
    // Writes `contents` into the existing file itself, for a folder that refuses new files; on a
    // failure puts `old` back and throws IniWriteError.
    void WriteInPlace(const QByteArray& old, const QByteArray& contents);

    QString fileName_;
};

} // namespace platform
