// SPDX-License-Identifier: MIT
// Stands for the reader of the executable's version information, kept as a Qt resource.
#include "platform/system/ExeInfo.h"

#include <QDir>
#include <QFile>

#include <optional>

namespace platform {

namespace {

std::optional<QString> ReadText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

// A string file written by hand usually ends with a line break, which is no part of the string.
QString WithoutFinalLineBreaks(QString text) {
    while (text.endsWith(u'\n') || text.endsWith(u'\r')) {
        text.chop(1);
    }
    return text;
}

} // namespace

ExeInfo::ExeInfo(const QString& root) {
    const QDir rootDir(root);
    const std::optional<QString> translation =
        ReadText(rootDir.filePath(QStringLiteral("Translation")));
    if (!translation) {
        return;
    }
    hasInformation_ = true;

    const QString pair = translation->section(u'\n', 0, 0).trimmed();
    if (pair.isEmpty()) {
        return;
    }
    const QDir block(rootDir.filePath(QStringLiteral("StringFileInfo/") + pair));
    for (const QString& name : block.entryList(QDir::Files)) {
        if (const std::optional<QString> text = ReadText(block.filePath(name))) {
            strings_.insert(name, WithoutFinalLineBreaks(*text));
        }
    }
}

QString ExeInfo::String(const QString& name) const {
    if (!hasInformation_) {
        return QString::fromUtf16(NotRead);
    }
    return strings_.value(name);
}

} // namespace platform
