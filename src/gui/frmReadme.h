// SPDX-License-Identifier: MIT
// The read-me window fmReadme: the text of A_Lire.txt, read-only, shown by "Lisez-moi" when the
// desktop has no program to open it with.
#pragma once

#include <QDialog>
#include <QString>

class QPlainTextEdit;
class QPushButton;

class TfmReadme : public QDialog {
    Q_OBJECT

public:
    // Builds the window, without any text; LoadFile fills it.
    explicit TfmReadme(QWidget* owner = nullptr);

    // Reads the file as UTF-8, or as Latin-1 when it is not valid UTF-8, at most MaxBytes of it;
    // false, and the text left as it was, when the file cannot be read.
    bool LoadFile(const QString& fileName);

    // Shows the read-me in the owner's one read-me window, made at the first call and brought to
    // the front at the next ones; false when the file cannot be read, and then nothing is shown.
    static bool ShowFile(QWidget* owner, const QString& fileName);

    // The file is a read-me of a few pages; a larger one is cut there, so that a wrong file
    // cannot take the memory.
    static constexpr qint64 MaxBytes = 1 << 20;

    QPlainTextEdit* memText = nullptr;
    QPushButton* btnClose = nullptr;
};
