// SPDX-License-Identifier: MIT
// The text of a preferences file as lines kept in the file's own encoding and line endings: finds
// an entry, and changes one value while every other byte of the file stays as it was.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace platform {

// The dialect: "[name]" opens a section, "key=value" is an entry (split at the first "="), a line
// whose first non-blank character is ";" is a comment, lines before the first section belong to
// none. Names compare without regard to letter case; blanks around names and values do not count;
// the first of two equal sections, or of two equal keys in a section, is the one used.
class IniDocument {
public:
    // Any bytes: a UTF-8 or UTF-16 byte-order mark chooses the encoding, UTF-8 without a mark
    // otherwise. CRLF, LF and CR all end a line; the last line may lack an ending.
    explicit IniDocument(const QByteArray& bytes = {});

    // The file's bytes again: the mark, then each line with its own ending, then a dangling last
    // byte of a UTF-16 text with an odd number of bytes, which stays the last byte.
    QByteArray toBytes() const;

    // The lines as they stand, each with its ending (the unended last line without one); the mark
    // and a dangling byte are no line. Read back from toBytes(), the same lines come again.
    qsizetype lineCount() const { return static_cast<qsizetype>(lines_.size()); }
    QByteArray lineBytes(qsizetype index) const;

    // The value of `key` in `section` with one pair of matching outer quotes (" or ') removed;
    // nothing when the section or the entry is missing.
    std::optional<QString> value(QStringView section, QStringView key) const;

    // Replaces the value of an existing entry in place (the key keeps its spelling), or adds the
    // entry after the last entry of its section, or the section and the entry at the end.
    // False, and nothing changed, when the names or the value cannot stand on one line as such.
    bool setValue(QStringView section, QStringView key, QStringView value);

private:
    enum class Encoding { Utf8, Utf16LE, Utf16BE };

    struct Line {
        QByteArray raw; // the line's bytes in the file's encoding, without its ending
        QByteArray eol; // its ending as found ("\r\n", "\n", "\r"), empty for an unended last line
        QString text;   // the line decoded, to be parsed
    };

    QString decode(const QByteArray& raw) const;
    QByteArray encode(QStringView text) const;
    // Inserts at `position` (0 to lineCount()).
    void insertLine(qsizetype position, const QString& text);

    Encoding encoding_ = Encoding::Utf8;
    QByteArray mark_; // the byte-order mark as found, empty when there was none
    QByteArray eol_;  // ending of added lines: the file's first one, else the platform's
    QByteArray tail_; // the odd last byte of a UTF-16 text, kept as the file's last byte
    std::vector<Line> lines_;
};

} // namespace platform
