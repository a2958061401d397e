// SPDX-License-Identifier: MIT
// The text of a preferences file as lines kept in the file's own encoding and line endings.
#include "platform/prefsfile/IniDocument.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <initializer_list>

namespace platform {

namespace {

const QByteArray Utf8Mark("\xEF\xBB\xBF");
const QByteArray Utf16LEMark("\xFF\xFE");
const QByteArray Utf16BEMark("\xFE\xFF");

bool IsBlank(QChar ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\v' || ch == u'\f';
}

QStringView TrimBlanks(QStringView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first])) {
        ++first;
    }
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    return text.sliced(first, last - first);
}

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// What one line is to the dialect; `name` and `value` are trimmed views into the line's text.
struct ParsedLine {
    enum class Kind { Other, Section, Entry };
    Kind kind = Kind::Other;
    QStringView name;
    QStringView value;
};

ParsedLine Parse(const QString& text) {
    const QStringView line = TrimBlanks(text);
    if (line.isEmpty() || line.front() == u';') {
        return {};
    }
    if (line.front() == u'[') {
        const qsizetype close = line.indexOf(u']');
        if (close < 0) {
            return {};
        }
        return {ParsedLine::Kind::Section, TrimBlanks(line.sliced(1, close - 1)), {}};
    }
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) {
        return {};
    }
    return {ParsedLine::Kind::Entry, TrimBlanks(line.first(equals)),
            TrimBlanks(line.sliced(equals + 1))};
}

QStringView Unquote(QStringView value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        return value.sliced(1, value.size() - 2);
    }
    return value;
}

QString Joined(std::initializer_list<QStringView> parts) {
    QString text;
    for (const QStringView part : parts) {
        text += part;
    }
    return text;
}

bool HasLineBreak(QStringView text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

IniDocument::IniDocument(const QByteArray& bytes) {
    if (bytes.startsWith(Utf8Mark)) {
        mark_ = Utf8Mark;
    } else if (bytes.startsWith(Utf16LEMark)) {
        encoding_ = Encoding::Utf16LE;
        mark_ = Utf16LEMark;
    } else if (bytes.startsWith(Utf16BEMark)) {
        encoding_ = Encoding::Utf16BE;
        mark_ = Utf16BEMark;
    }

    // Line endings are found code unit by code unit, so that a UTF-16 text splits only at its own
    // CR and LF units, never at a byte 0x0D or 0x0A inside another character.
    const qsizetype unit = encoding_ == Encoding::Utf8 ? 1 : 2;
    const auto unitAt = [&](qsizetype at) -> char16_t {
        const auto byte = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
        switch (encoding_) {
        case Encoding::Utf16LE:
            return static_cast<char16_t>(byte(at) | byte(at + 1) << 8);
        case Encoding::Utf16BE:
            return static_cast<char16_t>(byte(at) << 8 | byte(at + 1));
        case Encoding::Utf8:
            break;
        }
        return byte(at);
    };

    const qsizetype size = bytes.size();
    qsizetype lineStart = mark_.size();
    qsizetype at = lineStart;
    while (at + unit <= size) {
        const char16_t ch = unitAt(at);
        if (ch != u'\r' && ch != u'\n') {
            at += unit;
            continue;
        }
        qsizetype eolLength = unit;
        if (ch == u'\r' && at + 2 * unit <= size && unitAt(at + unit) == u'\n') {
            eolLength = 2 * unit;
        }
        const QByteArray raw = bytes.sliced(lineStart, at - lineStart);
        const QByteArray eol = bytes.sliced(at, eolLength);
        lines_.push_back({raw, eol, decode(raw)});
        if (eol_.isEmpty()) {
            eol_ = eol;
        }
        at += eolLength;
        lineStart = at;
    }
    // A UTF-16 text cut after half a code unit: that byte is no part of any line, and stays where
    // it is, after everything, so that lines added later keep their own code units aligned.
    const qsizetype end = size - (size - lineStart) % unit;
    if (lineStart < end) {
        const QByteArray raw = bytes.sliced(lineStart, end - lineStart);
        lines_.push_back({raw, {}, decode(raw)});
    }
    tail_ = bytes.sliced(end);
    if (eol_.isEmpty()) {
        eol_ = encode(u"\n");
    }
}

QByteArray IniDocument::toBytes() const {
    QByteArray bytes = mark_;
    for (const Line& line : lines_) {
        bytes += line.raw;
        bytes += line.eol;
    }
    bytes += tail_;
    return bytes;
}

QByteArray IniDocument::lineBytes(qsizetype index) const {
    const Line& line = lines_.at(static_cast<std::size_t>(index));
    return line.raw + line.eol;
}

std::optional<QString> IniDocument::value(QStringView section, QStringView key) const {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    bool inSection = false;
    for (const Line& line : lines_) {
        const ParsedLine parsed = Parse(line.text);
        if (parsed.kind == ParsedLine::Kind::Section) {
            if (inSection) {
                return std::nullopt; // only the first section of that name counts
            }
            inSection = SameName(parsed.name, section);
        } else if (inSection && parsed.kind == ParsedLine::Kind::Entry &&
                   SameName(parsed.name, key)) {
            return Unquote(parsed.value).toString();
        }
    }
    return std::nullopt;
}

bool IniDocument::setValue(QStringView section, QStringView key, QStringView value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    // Names and values that would read back as something else, or break the file into more lines.
    if (HasLineBreak(section) || section.contains(u']') || HasLineBreak(key) || key.isEmpty() ||
        key.contains(u'=') || key.front() == u';' || key.front() == u'[' || HasLineBreak(value)) {
        return false;
    }

    qsizetype sectionLine = -1;
    qsizetype lastEntryLine = -1;
    for (qsizetype i = 0; i < static_cast<qsizetype>(lines_.size()); ++i) {
        Line& line = lines_[i];
        const ParsedLine parsed = Parse(line.text);
        if (parsed.kind == ParsedLine::Kind::Section) {
            if (sectionLine >= 0) {
                break;
            }
            if (SameName(parsed.name, section)) {
                sectionLine = i;
                lastEntryLine = i;
            }
        } else if (sectionLine >= 0 && parsed.kind == ParsedLine::Kind::Entry) {
            if (SameName(parsed.name, key)) {
                line.text = Joined({parsed.name, u"=", value});
                line.raw = encode(line.text);
                return true;
            }
            lastEntryLine = i;
        }
    }

    const QString entry = Joined({key, u"=", value});
    if (sectionLine >= 0) {
        // After the last entry, so that blank lines and comments that lead into the next section
        // stay with it.
        insertLine(lastEntryLine + 1, entry);
    } else {
        insertLine(lineCount(), Joined({u"[", section, u"]"}));
        insertLine(lineCount(), entry);
    }
    return true;
}

QString IniDocument::decode(const QByteArray& raw) const {
    // Each line is decoded on its own, so a U+FEFF at its start is a character of the line (a key
    // may begin with one), never a byte-order mark to drop: dropped, it would not read back.
    constexpr auto flags =
        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom;
    switch (encoding_) {
    case Encoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE, flags).decode(raw);
    case Encoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE, flags).decode(raw);
    case Encoding::Utf8:
        break;
    }
    return QStringDecoder(QStringDecoder::Utf8, flags).decode(raw);
}

QByteArray IniDocument::encode(QStringView text) const {
    switch (encoding_) {
    case Encoding::Utf16LE:
        return QStringEncoder(QStringEncoder::Utf16LE, QStringEncoder::Flag::Stateless)
            .encode(text);
    case Encoding::Utf16BE:
        return QStringEncoder(QStringEncoder::Utf16BE, QStringEncoder::Flag::Stateless)
            .encode(text);
    case Encoding::Utf8:
        break;
    }
    return text.toUtf8();
}

void IniDocument::insertLine(qsizetype position, const QString& text) {
    Line line{encode(text), eol_, text};
    // A last line without an ending gets one, and the added line takes its place as the unended
    // last line: nothing is glued onto it, and the file keeps ending the way it did.
    if (position > 0 && lines_[static_cast<std::size_t>(position - 1)].eol.isEmpty()) {
        lines_[static_cast<std::size_t>(position - 1)].eol = eol_;
        line.eol.clear();
    }
    // A bare CR just before an empty line ended by LF would read back as one CRLF, and the blank
    // line would be gone: the added line then ends as its neighbour does.
    const QByteArray lf = encode(u"\n");
    if (position < lineCount() && line.eol == encode(u"\r")) {
        const Line& next = lines_[static_cast<std::size_t>(position)];
        if (next.raw.isEmpty() && next.eol.startsWith(lf)) {
            line.eol = lf;
        }
    }
    lines_.insert(lines_.begin() + position, std::move(line));
}

} // namespace platform
