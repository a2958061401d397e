// SPDX-License-Identifier: MIT
// Stands for the reader of the executable's version information: named strings kept under a
// language and code page, built into the program as a Qt resource and read back at run time.
#pragma once

#include <QHash>
#include <QString>

namespace platform {

// The information lives in a resource tree under `root`:
//   <root>/Translation                      first line: the first language and code page,
//   "040904E4" <root>/StringFileInfo/040904E4/<Name>   one file per string, its text in UTF-8
// The target voltaris_versioninfo builds the program's own tree under ":/versioninfo".
class ExeInfo {
public:
    // What every string reads when there is no version information to read.
    static constexpr char16_t NotRead[] = u"Updated at run-time";

    // Reads the strings of the first pair that the translation table lists.
    explicit ExeInfo(const QString& root = QStringLiteral(":/versioninfo"));

    // True when a translation table was found under the root.
    bool HasInformation() const { return hasInformation_; }

    // The named string: NotRead without information, empty when the string block lacks it.
    QString String(const QString& name) const;

    QString FileVersion() const { return String(QStringLiteral("FileVersion")); }
    QString LegalCopyright() const { return String(QStringLiteral("LegalCopyright")); }
    QString Comments() const { return String(QStringLiteral("Comments")); }

private:
    bool hasInformation_ = false;
    QHash<QString, QString> strings_;
};

} // namespace platform
