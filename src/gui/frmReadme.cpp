// SPDX-License-Identifier: MIT
// The read-me window fmReadme.
#include "gui/frmReadme.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QVBoxLayout>

#include <memory>

TfmReadme::TfmReadme(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("fmReadme"));
    setWindowTitle(QStringLiteral("Lisez-moi"));
    // A window of its own beside the main one, as the desktop's text viewer would be.
    setModal(false);

    memText = new QPlainTextEdit(this);
    memText->setObjectName(QStringLiteral("memText"));
    memText->setReadOnly(true);
    // The read-me is laid out in columns of a fixed-width font, with its lines broken by hand.
    memText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memText->setLineWrapMode(QPlainTextEdit::NoWrap);
    memText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);

    btnClose = new QPushButton(QStringLiteral("Fermer"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memText);
    layout->addLayout(buttons);

    // Wide enough for the read-me's lines of 78 characters and a scroll bar.
    const QFontMetrics metrics(memText->font());
    resize(metrics.horizontalAdvance(QString(82, u'M')) + 40, metrics.lineSpacing() * 32 + 60);
}

bool TfmReadme::LoadFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray bytes = file.read(MaxBytes);
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes); // a read-me saved by an older editor
    }
    memText->setPlainText(text);
    setWindowTitle(QStringLiteral("Lisez-moi - %1").arg(QFileInfo(fileName).fileName()));
    return true;
}

bool TfmReadme::ShowFile(QWidget* owner, const QString& fileName) {
    auto* window =
        owner->findChild<TfmReadme*>(QStringLiteral("fmReadme"), Qt::FindDirectChildrenOnly);
    if (window == nullptr) {
        auto made = std::make_unique<TfmReadme>(owner);
        if (!made->LoadFile(fileName)) {
            return false;
        }
        window = made.release(); // owned by `owner` from here on
    } else if (!window->LoadFile(fileName)) {
        return false;
    }
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}
