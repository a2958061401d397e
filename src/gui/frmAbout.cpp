// SPDX-License-Identifier: MIT
// The about box fmAbout.
#include "gui/frmAbout.h"

#include "gui/uAppIcon.h"
#include "platform/controls/BevelRule.h"
#include "platform/controls/GradientFill.h"
#include "platform/controls/Look.h"
#include "platform/controls/RichTextLabel.h"
#include "platform/controls/ScrollText.h"
#include "platform/system/WindowPlacement.h"

#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {

using platform::clAqua;
using platform::clBlack;
using platform::clBlue;
using platform::clMaroon;
using platform::clRed;
using platform::clYellow;

// Labels lie over the gradient: no background of their own, never focused, text in `color`.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  const QColor& color) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAutoFillBackground(false);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// The captions are laid out for the original font's widths; a substitute font that sets a caption
// wider widens its label from the left edge rather than cut off its last letters.
QLabel* MakeCaption(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                    const QColor& color) {
    QLabel* label = MakeLabel(parent, name, text, geometry, color);
    label->resize(std::max(geometry.width(), label->sizeHint().width()), geometry.height());
    return label;
}

QLabel* MakePicture(QWidget* parent, const char* name, const QRect& geometry) {
    auto* picture = new QLabel(parent);
    picture->setObjectName(QLatin1String(name));
    picture->setGeometry(geometry);
    picture->setScaledContents(true);
    return picture;
}

// The bullet as sharp as the screen allows: its own 12 pixels where a pixel is a pixel of the
// screen, the picture of twice the density elsewhere, which the picture's label scales smoothly to
// densities in between. Read as PNG outright, with no image format plugin asked about it.
QPixmap BulletPicture(qreal ratio) {
    const bool dense = ratio != 1.0;
    QImageReader reader(
        dense ? QStringLiteral(":/app/bullet@2x.png") : QStringLiteral(":/app/bullet.png"), "png");
    reader.setAutoDetectImageFormat(false);
    QPixmap picture = QPixmap::fromImage(reader.read());
    picture.setDevicePixelRatio(dense ? 2.0 : 1.0);
    return picture;
}

// A label whose width fits its text grows or shrinks from its left edge; its height stays. An
// empty text leaves it no width at all.
void SetAutoWidthText(QLabel* label, const QString& text) {
    label->setText(text);
    label->resize(text.isEmpty() ? 0 : label->sizeHint().width(), label->height());
}

} // namespace

TfmAbout::TfmAbout(QWidget* owner, const QString& versionInfoRoot)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      ExeInfo1(versionInfoRoot) {
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("A propos..."));
    setFixedSize(305, 193);
    setSizeGripEnabled(false);
    setFont(platform::ToQFont(uLook::AboutFont));
    BuildControls();
    FormCreate(this);
}

TfmAbout::~TfmAbout() = default;

void TfmAbout::BuildControls() {
    const QColor windowText = palette().color(QPalette::WindowText);

    VrGradient1 = new platform::GradientFill(this);
    VrGradient1->setObjectName(QStringLiteral("VrGradient1"));
    VrGradient1->setGeometry(0, 0, 305, 193);
    VrGradient1->setStartColor(clAqua);
    VrGradient1->setEndColor(clBlue);

    lblThanks =
        MakeCaption(this, "lblThanks", QStringLiteral("Remerciements"), {8, 144, 74, 14}, clMaroon);
    ProgramIcon = MakePicture(this, "ProgramIcon", {16, 16, 32, 32});

    Bevel2 = new platform::BevelRule(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setGeometry(16, 56, 273, 9);

    const QPixmap bullet = BulletPicture(devicePixelRatioF());
    Image1 = MakePicture(this, "Image1", {16, 72, 12, 12});
    Image1->setPixmap(bullet);
    Version = MakeCaption(this, "Version", QStringLiteral("Version :"), {32, 72, 43, 14}, clMaroon);
    Image2 = MakePicture(this, "Image2", {16, 88, 12, 12});
    Image2->setPixmap(bullet);
    Copyright =
        MakeCaption(this, "Copyright", QStringLiteral("Copyright :"), {32, 88, 52, 14}, clMaroon);
    Image3 = MakePicture(this, "Image3", {16, 104, 12, 12});
    Image3->setPixmap(bullet);
    Comments = MakeCaption(this, "Comments", QStringLiteral("Commentaires :"), {32, 104, 74, 14},
                           clMaroon);

    Bevel1 = new platform::BevelRule(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setGeometry(8, 136, 289, 9);

    Label2 = MakeLabel(this, "Label2", QStringLiteral("Convertisseur d'unités"), {181, 40, 108, 14},
                       windowText);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignTop);

    RTFLabel1 = new platform::RichTextLabel(this);
    RTFLabel1->setObjectName(QStringLiteral("RTFLabel1"));
    RTFLabel1->setGeometry(72, 8, 225, 33);
    // Bold 18 points at 96 dpi.
    RTFLabel1->setFont(platform::ToQFont(uLook::AboutTitleFont));
    QPalette titlePalette = RTFLabel1->palette();
    titlePalette.setColor(QPalette::WindowText, clBlack);
    RTFLabel1->setPalette(titlePalette);
    RTFLabel1->setText(
        QStringLiteral("<span style=\"color:%1\">Volt</span>aris").arg(clRed.name()));
    // Read as the name it shows, without its markup.
    RTFLabel1->setAccessibleName(QStringLiteral("Voltaris"));

    // Filled by FormCreate from the version information.
    lblVersion = MakeLabel(this, "lblVersion", QString(), {112, 72, 0, 14}, clYellow);
    lblCopyright = MakeLabel(this, "lblCopyright", QString(), {112, 88, 0, 14}, clYellow);
    lblComments = MakeLabel(this, "lblComments", QString(), {112, 104, 0, 14}, clYellow);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setGeometry(216, 160, 81, 25);
    btnOK->setDefault(true);
    btnOK->setFocusPolicy(Qt::StrongFocus);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    JvScrollText1 = new platform::ScrollText(this);
    JvScrollText1->setObjectName(QStringLiteral("JvScrollText1"));
    JvScrollText1->setGeometry(8, 160, 200, 25);
    JvScrollText1->setFont(platform::ToQFont(uLook::WindowFont));
    JvScrollText1->setTextColor(clAqua);
    JvScrollText1->setBackgroundColor(clBlue);
    JvScrollText1->setText(QStringLiteral("- à la communauté JEDI"));

    // For assistive tools: each caption names the value beside it, and the icon has a name.
    Version->setBuddy(lblVersion);
    Copyright->setBuddy(lblCopyright);
    Comments->setBuddy(lblComments);
    ProgramIcon->setAccessibleName(QStringLiteral("Icône de Voltaris"));

    // The OK button is the only control that takes the keyboard focus.
    btnOK->setFocus();
}

void TfmAbout::FormCreate(QObject* /*Sender*/) {
    JvScrollText1->start();
    ProgramIcon->setPixmap(AppIcon().pixmap(32, 32));
    SetAutoWidthText(lblVersion, ExeInfo1.FileVersion());
    SetAutoWidthText(lblCopyright, ExeInfo1.LegalCopyright());
    SetAutoWidthText(lblComments, ExeInfo1.Comments());
}

void TfmAbout::FormClose(QObject* /*Sender*/) {
    JvScrollText1->stop();
}

void TfmAbout::done(int result) {
    FormClose(this);
    QDialog::done(result);
}

void TfmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        platform::CentreOnScreen(*this);
    }
}

void TfmAbout::keyPressEvent(QKeyEvent* event) {
    // The box has no cancel button: Escape closes nothing, only OK does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
