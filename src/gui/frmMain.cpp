// SPDX-License-Identifier: MIT
// The main window fmMain.
#include "gui/frmMain.h"

#include "core/uRes.h"
#include "gui/PanelAccessibility.h"
#include "gui/frmAbout.h"
#include "gui/frmReadme.h"
#include "platform/controls/ActionList.h"
#include "platform/controls/ArrowIndicator.h"
#include "platform/controls/IntSpinEdit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/Look.h"
#include "platform/controls/MainMenu.h"
#include "platform/controls/MenuStyler.h"
#include "platform/controls/RealSpinEdit.h"
#include "platform/controls/TabStrip.h"
#include "platform/system/Application.h"
#include "platform/system/RegionalSettings.h"
#include "platform/system/WindowPlacement.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QShowEvent>
#include <QSignalBlocker>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

using platform::clAqua;
using platform::clGreen;
using platform::clLime;
using platform::clNavy;
using platform::clPurple;
using platform::clSilver;
using platform::clYellow;
using platform::ToQColor;
using platform::ToQFont;
using uConvPanel::Side;

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry,
                  const QFont& font, const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setGeometry(geometry);
    SetTextColour(label, colour);
    return label;
}

// The field's own settings (font, colours, step, four decimals, signed) are those of the layout.
platform::RealSpinEdit* MakeValueField(QWidget* parent, const char* name, const QRect& geometry,
                                       std::string_view caption,
                                       const numtext::NumberFormat& format) {
    auto* field = new platform::RealSpinEdit(parent, format);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(geometry);
    field->setLabelCaption(FromUtf8(caption));
    field->setFocusPolicy(Qt::StrongFocus);
    return field;
}

platform::IntSpinEdit* MakeDecimalsSpinner(QWidget* parent, const char* name,
                                           const QRect& geometry) {
    auto* spinner = new platform::IntSpinEdit(parent);
    spinner->setObjectName(QLatin1String(name));
    spinner->setGeometry(geometry);
    spinner->setRange(0, 10);
    spinner->setIncrement(1);
    spinner->setPageIncrement(10);
    spinner->setValue(4);
    spinner->setFocusPolicy(Qt::StrongFocus);
    return spinner;
}

platform::ListBox* MakeUnitList(QWidget* parent, const char* name, const QRect& geometry) {
    auto* list = new platform::ListBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(ToQFont(uLook::WindowFont));
    list->setItemHeight(13);
    list->setFrameShape(QFrame::NoFrame);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, clPurple);
    palette.setColor(QPalette::Text, clYellow);
    list->setPalette(palette);
    list->setGeometry(geometry);
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

platform::ArrowIndicator* MakeArrow(QWidget* parent, const char* name, const QRect& geometry) {
    auto* arrow = new platform::ArrowIndicator(parent);
    arrow->setObjectName(QLatin1String(name));
    arrow->setGeometry(geometry);
    arrow->setDirection(platform::ArrowIndicator::pdRight);
    arrow->setActive(true);
    arrow->setPaletteLow(clGreen);
    arrow->setPaletteHigh(clLime);
    arrow->setFocusPolicy(Qt::NoFocus);
    return arrow;
}

} // namespace

TfmMain::TfmMain(TfmMainServices services, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      services_(std::move(services)), numberFormat_(services_.numberFormat.value_or(
                                          platform::NumberFormatFromLocale(QLocale::system()))) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Voltaris"));
    setFont(ToQFont(uLook::WindowFont));
    BuildControls();
    CreateMenu();
    // The window takes the size of its client area plus whatever menu bar it carries, and the
    // user cannot change it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    QCoreApplication::instance()->installEventFilter(this);
    try {
        FormCreate(this);
    } catch (const std::exception& error) {
        // The window keeps whatever the creation had set up, and the start goes on.
        ReportError(error);
    }
    new PanelAccessibility(this,
                           {edValue1, edValue2, lstUnits1, lstUnits2, seEdValue1Precision,
                            seEdValue2Precision, lblUnit1, lblUnit2, Label1, Label2, VrArrow1,
                            VrArrow2, AdvTabSet1},
                           Panel.last);
}

TfmMain::~TfmMain() = default;

void TfmMain::ReportError(const std::exception& error) const {
    platform::Application::ShowException(error, services_.reportError);
}

void TfmMain::SetNumberFormat(const numtext::NumberFormat& format) {
    // Only the writes and reads from now on use it: no text already written is converted.
    numberFormat_ = format;
    edValue1->setNumberFormat(format);
    edValue2->setNumberFormat(format);
}

void TfmMain::BuildControls() {
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setFixedSize(553, 426);
    ClientArea->setAutoFillBackground(true);
    QPalette palette = ClientArea->palette();
    palette.setColor(QPalette::Window, clNavy);
    ClientArea->setPalette(palette);
    setCentralWidget(ClientArea);

    AdvTabSet1 = new platform::TabStrip(ClientArea);
    AdvTabSet1->setObjectName(QStringLiteral("AdvTabSet1"));
    AdvTabSet1->setGeometry(8, 8, 537, 21);
    AdvTabSet1->setTabs({QStringLiteral("Electrique")});
    AdvTabSet1->setTabIndex(0);
    AdvTabSet1->setFocusPolicy(Qt::NoFocus);

    // The left side is the source when the window opens.
    Panel.source = Side::One;
    edValue1 = MakeValueField(ClientArea, "edValue1", {17, 64, 233, 41}, "Valeur à convertir",
                              numberFormat_);
    VrArrow1 = MakeArrow(ClientArea, "VrArrow1", {256, 64, 41, 41});
    edValue2 = MakeValueField(ClientArea, "edValue2", {304, 64, 233, 41}, "Valeur convertie",
                              numberFormat_);

    const QFont unitFont = ToQFont(uLook::UnitLabelFont);
    lblUnit1 = MakeLabel(ClientArea, "lblUnit1", QStringLiteral("lblUnit1"), {16, 104, 233, 24},
                         unitFont, clAqua);
    lblUnit1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblUnit2 = MakeLabel(ClientArea, "lblUnit2", QStringLiteral("lblUnit2"), {304, 104, 233, 24},
                         unitFont, clAqua);
    lblUnit2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lstUnits1 = MakeUnitList(ClientArea, "lstUnits1", {16, 136, 233, 250});
    VrArrow2 = MakeArrow(ClientArea, "VrArrow2", {256, 200, 41, 41});
    lstUnits2 = MakeUnitList(ClientArea, "lstUnits2", {304, 136, 233, 250});

    const QString decimals = QStringLiteral("Précision (nombre de décimales)");
    const QFont labelFont = ToQFont(uLook::WindowFont);
    seEdValue1Precision = MakeDecimalsSpinner(ClientArea, "seEdValue1Precision", {17, 392, 41, 18});
    Label1 = MakeLabel(ClientArea, "Label1", decimals, {65, 392, 152, 13}, labelFont, clSilver);
    Label1->adjustSize();
    seEdValue2Precision =
        MakeDecimalsSpinner(ClientArea, "seEdValue2Precision", {305, 392, 41, 18});
    Label2 = MakeLabel(ClientArea, "Label2", decimals, {353, 392, 152, 13}, labelFont, clSilver);
    Label2->adjustSize();

    // Tab order: both value fields, both lists, both spinners, then round again.
    setTabOrder(edValue1, edValue2);
    setTabOrder(edValue2, lstUnits1);
    setTabOrder(lstUnits1, lstUnits2);
    setTabOrder(lstUnits2, seEdValue1Precision);
    setTabOrder(seEdValue1Precision, seEdValue2Precision);

    // Handlers, bound once the controls hold their initial state.
    for (platform::RealSpinEdit* field : {edValue1, edValue2}) {
        connect(field, &platform::RealSpinEdit::entered, this,
                [this, field] { edValue1Enter(field); });
        connect(field, &QLineEdit::textChanged, this, [this, field] { edValue1Change(field); });
    }
    for (platform::ListBox* list : {lstUnits1, lstUnits2}) {
        connect(list, &platform::ListBox::userSelected, this,
                [this, list] { lstUnits1Click(list); });
    }
    for (platform::IntSpinEdit* spinner : {seEdValue1Precision, seEdValue2Precision}) {
        connect(spinner, &QLineEdit::textChanged, this,
                [this, spinner] { seEdValue1PrecisionChange(spinner); });
    }
}

namespace {

platform::ArrowIndicator::Direction ArrowOf(uConvPanel::ArrowDirection direction) {
    return direction == uConvPanel::ArrowDirection::ToSideTwo ? platform::ArrowIndicator::pdRight
                                                              : platform::ArrowIndicator::pdLeft;
}

} // namespace

platform::RealSpinEdit* TfmMain::FieldOf(Side side) const {
    return side == Side::One ? edValue1 : edValue2;
}

void TfmMain::ShowSide(Side side) {
    const uConvPanel::TSideView& view = Panel.View(side);
    platform::RealSpinEdit* field = FieldOf(side);
    field->setColor(ToQColor(view.background));
    if (side != Panel.source) {
        field->writeText(FromUtf8(view.text));
        field->setFontColor(ToQColor(view.textColour));
        field->setLabelCaption(FromUtf8(view.caption));
    }
    field->setLabelColor(ToQColor(view.captionColour));
}

void FillUnitLists(TfmMain& form) {
    form.lstUnits1->clearItems();
    form.lstUnits2->clearItems();
    for (int index = 0; index < uConv::UnitCount; ++index) {
        form.lstUnits1->appendItem(FromUtf8(uConvPanel::UnitLongCaption(index)));
    }
    form.lstUnits2->assignItems(*form.lstUnits1);
    form.lstUnits1->setItemIndex(0);
    form.lstUnits2->setItemIndex(0);
    form.lstUnits1Click(form.lstUnits1);
    form.lstUnits1Click(form.lstUnits2);
}

void DoConvert(TfmMain& form) {
    uConvPanel::TConvPanel& panel = form.Panel;
    // The lists and the fields hold the units and the decimals as the user left them.
    panel.unit = {form.lstUnits1->itemIndex(), form.lstUnits2->itemIndex()};
    panel.precision = {form.edValue1->precision(), form.edValue2->precision()};
    const Side source = panel.source;
    const std::string sourceText = form.FieldOf(source)->text().toStdString();
    if (!uConvPanel::Recalculate(panel, sourceText, form.NumberFormat())) {
        return;
    }
    form.VrArrow1->setPaletteHigh(ToQColor(panel.arrowColour));
    form.VrArrow2->setPaletteHigh(form.VrArrow1->paletteHigh());

    // The result is written without raising the fields' change events.
    const QSignalBlocker quiet1(form.edValue1);
    const QSignalBlocker quiet2(form.edValue2);
    form.ShowSide(uConvPanel::OtherSide(source));
    form.ShowSide(source);
}

void ApplyUserPrefs(TfmMain& form) {
    TUserPrefs& prefs = form.UserPrefs;

    // 1. The number, formatted with the field's decimals of the moment (still the layout's four);
    //    its change event copies the number shown back into PrefValue1.
    form.edValue1->setFloatValue(prefs.PrefValue1);

    // 2. and 3. The decimals; the spinners bring them into 0 to 10, the handler re-formats.
    form.seEdValue1Precision->setValue(prefs.PrefValue1Precision);
    form.seEdValue1PrecisionChange(form.seEdValue1Precision);
    form.seEdValue2Precision->setValue(prefs.PrefValue2Precision);
    form.seEdValue1PrecisionChange(form.seEdValue2Precision);

    // 4. and 5. The units, right side first. A stored index that names no unit of the catalogue
    //    selects the first unit, as a first run does.
    for (std::uint8_t* index : {&prefs.PrefValue2Index, &prefs.PrefValue1Index}) {
        if (!uConv::IsValidUnit(*index)) {
            *index = 0;
        }
    }
    form.lstUnits2->setItemIndex(prefs.PrefValue2Index);
    form.lstUnits1Click(form.lstUnits2);
    form.lstUnits1->setItemIndex(prefs.PrefValue1Index);
    form.lstUnits1Click(form.lstUnits1);
}

void TfmMain::edValue1Enter(QObject* Sender) {
    if (Sender == edValue1 || Sender == edValue2) {
        const Side side = Sender == edValue1 ? Side::One : Side::Two;
        uConvPanel::EnterSide(Panel, side);
        for (const Side each : {Side::One, Side::Two}) {
            FieldOf(each)->setLabelCaption(FromUtf8(Panel.View(each).caption));
        }
        VrArrow1->setDirection(ArrowOf(Panel.arrowDirection));
    }
    VrArrow2->setDirection(VrArrow1->direction());
    DoConvert(*this);
    KeepValue1();
}

void TfmMain::edValue1Change(QObject* /*Sender*/) {
    // Side 1's number, whichever field changed.
    UserPrefs.PrefValue1 = edValue1->floatValue();
    DoConvert(*this);
    KeepValue1();
}

void TfmMain::KeepValue1() {
    // With side 2 the source, the recalculation has just written side 1: the stored number is the
    // one side 1 shows now, not the one it showed before, so that the next start shows the pair
    // the user left.
    UserPrefs.PrefValue1 = edValue1->floatValue();
}

void TfmMain::lstUnits1Click(QObject* Sender) {
    if (Sender == lstUnits1) {
        const int index = lstUnits1->itemIndex();
        lblUnit1->setText(FromUtf8(uConvPanel::UnitShortCaption(index)));
        UserPrefs.PrefValue1Index = static_cast<std::uint8_t>(index);
    } else if (Sender == lstUnits2) {
        const int index = lstUnits2->itemIndex();
        lblUnit2->setText(FromUtf8(uConvPanel::UnitShortCaption(index)));
        UserPrefs.PrefValue2Index = static_cast<std::uint8_t>(index);
    }
    DoConvert(*this);
    KeepValue1();
}

void TfmMain::seEdValue1PrecisionChange(QObject* Sender) {
    // Setting Precision re-formats the field; a changed text recalculates through edValue1Change.
    if (Sender == seEdValue1Precision) {
        const int value = seEdValue1Precision->value();
        UserPrefs.PrefValue1Precision = static_cast<std::uint8_t>(value);
        edValue1->setPrecision(value);
    } else if (Sender == seEdValue2Precision) {
        const int value = seEdValue2Precision->value();
        UserPrefs.PrefValue2Precision = static_cast<std::uint8_t>(value);
        edValue2->setPrecision(value);
    }
}

void TfmMain::CreateMenu() {
    ActionList1 = new platform::ActionList(this);
    ActionList1->setObjectName(QStringLiteral("ActionList1"));
    const QString helpIndex = QStringLiteral("Index de l'aide");
    ActAppHelpIndex = ActionList1->Add(QStringLiteral("ActAppHelpIndex"), helpIndex, helpIndex);
    const QString readme = QStringLiteral("Lisez-moi");
    ActAppReadme = ActionList1->Add(QStringLiteral("ActAppReadme"), readme, readme,
                                    [this](QObject* Sender) { ActAppReadmeExecute(Sender); });
    const QString about = QStringLiteral("A propos...");
    ActAppAbout = ActionList1->Add(QStringLiteral("ActAppAbout"), about, about,
                                   [this](QObject* Sender) { ActAppAboutExecute(Sender); });
    const QString quit = QStringLiteral("Quitter");
    ActAppClose = ActionList1->Add(QStringLiteral("ActAppClose"), quit, quit,
                                   [this](QObject* Sender) { ActAppCloseExecute(Sender); });

    AdvMainMenu1 = new platform::MainMenu(this);
    AdvMainMenu1->setObjectName(QStringLiteral("AdvMainMenu1"));
    QMenu* file = AdvMainMenu1->AddMenu(QStringLiteral("Fichier1"), QStringLiteral("Fichier"));
    AdvMainMenu1->AddItem(file, QStringLiteral("Quitter1"), ActAppClose);
    QMenu* help = AdvMainMenu1->AddMenu(QStringLiteral("Aide1"), QStringLiteral("Aide"));
    AdvMainMenu1->AddItem(help, QStringLiteral("Indexdelaide1"), ActAppHelpIndex);
    AdvMainMenu1->AddSeparator(help, QStringLiteral("N1"));
    AdvMainMenu1->AddItem(help, QStringLiteral("Lisezmoi1"), ActAppReadme);
    AdvMainMenu1->AddSeparator(help, QStringLiteral("N2"));
    AdvMainMenu1->AddItem(help, QStringLiteral("Apropos1"), ActAppAbout);
    setMenuBar(AdvMainMenu1);

    AdvMenuOfficeStyler1 = new platform::MenuStyler(this);
    AdvMenuOfficeStyler1->setObjectName(QStringLiteral("AdvMenuOfficeStyler1"));
    AdvMenuOfficeStyler1->apply(AdvMainMenu1);
}

void TfmMain::ActAppReadmeExecute(QObject* /*Sender*/) {
    OpenDocument(uMisc::ReadmeFileName(AppPath));
}

void TfmMain::OpenDocument(const QString& FileName) {
    // Without a desktop program for text files the document is shown in a window of our own, also
    // when the desktop's opener says so only as it ends; a document that is not there is no
    // concern of the user's: nothing is shown.
    const auto showOwn = [window = QPointer<TfmMain>(this), FileName] {
        if (window != nullptr && QFileInfo(FileName).isFile()) {
            TfmReadme::ShowFile(window, FileName);
        }
    };
    if (!uMisc::ShellOpenOk(FileName, uMisc::SW_SHOWNORMAL, services_.shellOpener, showOwn)) {
        showOwn();
    }
}

void TfmMain::ActAppAboutExecute(QObject* /*Sender*/) {
    // A fresh box for each showing, destroyed when it closes, or when building or showing it
    // fails on the way to the standard error report.
    const auto box = std::make_unique<TfmAbout>(this);
    box->exec();
}

void TfmMain::ActAppCloseExecute(QObject* /*Sender*/) {
    // The close box's own way: the close query saves the preferences first.
    close();
}

void TfmMain::FormCreate(QObject* /*Sender*/) {
    InitPaths();
    FillUnitLists(*this);
    // Read first, then pushed into the panel: a file that fails to read pushes nothing.
    LoadUserPrefs(IniFileName, UserPrefs, numberFormat_);
    ApplyUserPrefs(*this);
}

void TfmMain::InitPaths() {
    // The real file when the program was started through a symbolic link: its preferences lie
    // beside it.
    const QString exeName =
        services_.exeName.isEmpty() ? platform::Application::ExeName() : services_.exeName;
    const uMisc::AppPaths paths = uMisc::PathsFromExe(exeName);
    AppPath = paths.AppPath;
    // An installed program keeps the preferences in the user's configuration folder, unless a
    // file is already beside it; the portable folder keeps them beside the executable.
    const QString userIniFileName =
        services_.userIniFileName.isEmpty() ? uMisc::UserIniFileName() : services_.userIniFileName;
    IniFileName = uMisc::PrefsFileName(paths, userIniFileName);
    IniFolderMadeOnSave = !IniFileName.isEmpty() && IniFileName == userIniFileName;
}

void TfmMain::FormShow(QObject* /*Sender*/) {
    edValue2->setFocus(Qt::OtherFocusReason);
    edValue1->setFocus(Qt::OtherFocusReason);
    // A window that is not active yet only records its focus child and raises no entry event
    // until it is activated; the left side must be the source from the first paint all the same.
    if (!isActiveWindow()) {
        edValue1Enter(edValue1);
    }
}

void TfmMain::FormCloseQuery(bool& /*CanClose*/) {
    // Never refused: an unwritable file is silently not saved. Only a write that fails on the way
    // (a full disk) leaves here, as an error, and keeps the window open. The user's
    // configuration folder is made on the first save; one that cannot be made leaves the file
    // unwritable.
    if (IniFolderMadeOnSave) {
        QDir().mkpath(QFileInfo(IniFileName).absolutePath());
    }
    SaveUserPrefs(IniFileName, UserPrefs, numberFormat_);
}

bool TfmMain::CloseWindow() {
    return close();
}

bool TfmMain::SaveAtEnd() {
    if (ending_ || closed_) {
        return !endSaveFailed_;
    }
    ending_ = true;
    try {
        // The close query's own save, whatever makes it up; only what a failure does differs.
        bool canClose = true;
        FormCloseQuery(canClose);
    } catch (const std::exception& error) {
        endSaveFailed_ = true;
        std::fprintf(stderr, "voltaris : %s\n", error.what());
        std::fflush(stderr);
    }
    return !endSaveFailed_;
}

void TfmMain::EndProgram() {
    const bool saved = SaveAtEnd();
    hide();
    // Every running event loop ends, a modal box's (the error report, the about box) included.
    QCoreApplication::exit(saved ? 0 : 1);
}

void TfmMain::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormShow(this);
        if (!shown_) {
            shown_ = true;
            platform::CentreOnScreen(*this);
        }
    }
    QMainWindow::showEvent(event);
}

void TfmMain::closeEvent(QCloseEvent* event) {
    if (ending_) {
        // The end's own save has run; nothing may hold the window now.
        event->accept();
        return;
    }
    bool canClose = true;
    try {
        FormCloseQuery(canClose);
    } catch (const std::exception& error) {
        // The save failed half-way: the window stays open, and closing again repeats the save.
        canClose = false;
        ReportError(error);
    }
    closed_ = canClose;
    event->setAccepted(canClose);
}

void TfmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        SetNumberFormat(platform::NumberFormatFromLocale(QLocale::system()));
    }
    QMainWindow::changeEvent(event);
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    // The system's notice of changed regional settings reaches the application object.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange) {
        SetNumberFormat(platform::NumberFormatFromLocale(QLocale::system()));
    }
    return QMainWindow::eventFilter(watched, event);
}
