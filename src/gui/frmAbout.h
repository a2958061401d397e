// SPDX-License-Identifier: MIT
// The about box fmAbout: the program's title, icon and version lines over a gradient, and a thanks
// line that scrolls upward until the box is closed with its OK button.
#pragma once

#include "platform/system/ExeInfo.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace platform {
class BevelRule;
class GradientFill;
class RichTextLabel;
class ScrollText;
} // namespace platform

class TfmAbout : public QDialog {
    Q_OBJECT

public:
    // Builds the box at its fixed layout, reads the version information from `versionInfoRoot`
    // (the program's own by default; tests hand in theirs), then runs FormCreate. Show it with
    // exec(); it closes with Accepted when OK is pressed.
    explicit TfmAbout(QWidget* owner = nullptr,
                      const QString& versionInfoRoot = QStringLiteral(":/versioninfo"));
    ~TfmAbout() override;

    // Box events: FormCreate runs once at the end of construction, FormClose whenever the box
    // closes, whichever way.
    void FormCreate(QObject* Sender);
    void FormClose(QObject* Sender);

    // Every way of closing ends here, so the scrolling stops before the box can go away.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The controls, from back to front, owned by the box; tests and assistive tools find them by
    // their names.
    platform::GradientFill* VrGradient1 = nullptr;
    QLabel* lblThanks = nullptr;
    QLabel* ProgramIcon = nullptr;
    platform::BevelRule* Bevel2 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* Version = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* Comments = nullptr;
    platform::BevelRule* Bevel1 = nullptr;
    QLabel* Label2 = nullptr;
    platform::RichTextLabel* RTFLabel1 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCopyright = nullptr;
    QLabel* lblComments = nullptr;
    QPushButton* btnOK = nullptr;
    platform::ScrollText* JvScrollText1 = nullptr;
    // Reads the version information when the box is built, before FormCreate.
    platform::ExeInfo ExeInfo1;

    void BuildControls();
};
