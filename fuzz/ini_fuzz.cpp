// SPDX-License-Identifier: MIT
// The preferences file's text: any bytes read and written back unchanged; one value set changes
// only its own line (or adds its own), keeps every other byte, and reads back as set.
#include "FuzzCheck.h"
#include "FuzzInput.h"
#include "platform/prefsfile/IniDocument.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace {

using platform::IniDocument;

bool IsBlank(QChar ch) {
    return ch == u' ' || ch == u'\t' || ch == u'\v' || ch == u'\f';
}

// What a reader finds for a value that was set: blanks around it do not count, and one pair of
// outer quotes is taken off.
QString AsRead(QString value) {
    qsizetype first = 0;
    qsizetype last = value.size();
    while (first < last && IsBlank(value[first])) {
        ++first;
    }
    while (last > first && IsBlank(value[last - 1])) {
        --last;
    }
    value = value.sliced(first, last - first);
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front()) {
        value = value.sliced(1, value.size() - 2);
    }
    return value;
}

std::vector<QByteArray> Lines(const IniDocument& document) {
    std::vector<QByteArray> lines;
    for (qsizetype i = 0; i < document.lineCount(); ++i) {
        lines.push_back(document.lineBytes(i));
    }
    return lines;
}

// The text the writer may hold: UTF-8 from the input, or one of the program's own names when the
// input gives none, so that the common case is well covered.
QString Name(FuzzInput& input, const char* fallback) {
    const std::uint8_t length = input.Byte();
    if (length == 0) {
        return QString::fromUtf8(fallback);
    }
    const std::string_view text = input.Text(length % 24);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const QString section = Name(input, "UserPrefs");
    const QString key = Name(input, "Value1");
    const QString value = Name(input, "1");
    const std::string_view file = input.Rest();
    const QByteArray bytes(file.data(), static_cast<qsizetype>(file.size()));

    IniDocument document(bytes);
    FUZZ_CHECK(document.toBytes() == bytes);
    const std::vector<QByteArray> before = Lines(document);

    if (!document.setValue(section, key, value)) {
        FUZZ_CHECK(document.toBytes() == bytes); // refused: nothing changed
        return 0;
    }
    const QByteArray written = document.toBytes();
    const std::vector<QByteArray> after = Lines(document);

    // Read back, the file has the same lines: no two run together, none split.
    const IniDocument reread(written);
    FUZZ_CHECK(reread.toBytes() == written);
    FUZZ_CHECK(Lines(reread) == after);
    FUZZ_CHECK(reread.value(section, key) == std::optional<QString>(AsRead(value)));

    // One line changed in place, or one or two added: every other line as it was, save that a
    // last line without an ending gets one when a line is added after it.
    FUZZ_CHECK(after.size() >= before.size() && after.size() <= before.size() + 2);
    std::size_t changed = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < before.size()) {
        if (before[i] == after[j]) {
            ++i;
            ++j;
            continue;
        }
        const bool endedNow = i + 1 == before.size() && after[j].startsWith(before[i]);
        const bool added = after.size() - before.size() > j - i;
        if (endedNow) {
            ++i;
            ++j;
        } else if (added) {
            ++j; // a new line here
        } else {
            ++i;
            ++j;
            ++changed;
        }
    }
    FUZZ_CHECK(changed <= 1);
    FUZZ_CHECK(changed == 0 || after.size() == before.size());
    // A dangling byte of a UTF-16 text stays the last byte.
    if (!bytes.isEmpty() && !written.isEmpty() && bytes.size() % 2 == 1 &&
        (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))) {
        FUZZ_CHECK(written.back() == bytes.back());
        FUZZ_CHECK(written.size() % 2 == 1);
    }
    return 0;
}
