// SPDX-License-Identifier: MIT
// The main window fmMain.
#include "frmMain.h"

#include "frmAbout.h"
#include "platform/ActionList.h"
#include "platform/Application.h"
#include "platform/ArrowIndicator.h"
#include "platform/IntSpinEdit.h"
#include "platform/ListBox.h"
#include "platform/MainMenu.h"
#include "platform/MenuStyler.h"
#include "platform/RealSpinEdit.h"
#include "platform/RegionalSettings.h"
#include "platform/TabStrip.h"
#include "platform/WindowPlacement.h"
#include "uConvPanel.h"
#include "uMisc.h"
#include "uRes.h"
#include "uUserPrefs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLayout>
#include <QShowEvent>

#include <cstdint>
#include <exception>
#include <memory>

// Builds the converter's main window in code and turns each user action into a recalculation.
// Construction lays out two mirrored sides (value field, unit label, unit list, decimals spinner),
// binds their handlers, adds the menu, then resolves the paths, fills the lists and loads the
// preferences, in that order. Entering a field makes its side the source, which the field tags (1
// source, 0 target), the captions and the arrows record. Entry, change and list handlers update
// this state or UserPrefs, run DoConvert, then call KeepValue1 to store what side 1 shows. Closing
// the window saves UserPrefs to the file it was loaded from.
TfmMain* fmMain = nullptr;
// File names are appended to this directly, so it has to end with a path separator. It is empty
// until InitPaths has run.
QString AppPath;
// Set by InitPaths and then used both for loading at creation and for saving at close, so both
// work on the same file.
QString IniFileName;

namespace {

const QColor Navy(0, 0, 128);
const QColor Aqua(0, 255, 255);
const QColor Silver(192, 192, 192);
const QColor Green(0, 128, 0);
const QColor Lime(0, 255, 0);
const QColor Purple(128, 0, 128);
const QColor Yellow(255, 255, 0);

// The size is in pixels, not points: the controls sit in fixed pixel rectangles, and a point size
// would grow with the display's font resolution and overrun them.
QFont MakeFont(const char* family, int pixelSize, bool bold = false) {
    QFont font{QString::fromLatin1(family)};
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Labels draw with the WindowText role and entry widgets with Text, so both are set. The palette
// is copied, changed and put back, which leaves the other roles as they were.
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
    // Plain text keeps Qt from guessing the format, so a caption with characters such as "<" is
    // shown literally and not taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->setGeometry(geometry);
    SetTextColour(label, colour);
    return label;
}

// The tag gives the side's starting role, 1 for the source and 0 for the target, and edValue1Enter
// swaps it later. No handler is bound yet, so setting the precision and the value here starts no
// conversion.
platform::RealSpinEdit* MakeValueField(QWidget* parent, const char* name, const QRect& geometry,
                                       std::string_view caption, int tag) {
    auto* field = new platform::RealSpinEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setFont(MakeFont("Courier New", 27, true));
    field->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    field->setGeometry(geometry);
    field->setColor(clBlack);
    field->setFontColor(Aqua);
    field->captionLabel()->setFont(MakeFont("MS Sans Serif", 11, true));
    field->setLabelColor(Silver);
    field->setLabelCaption(ResText(caption));
    field->setIncrement(1.0);
    field->setPrecision(4);
    field->setFloatValue(0.0);
    field->setTag(tag);
    field->setFocusPolicy(Qt::StrongFocus);
    return field;
}

platform::IntSpinEdit* MakeDecimalsSpinner(QWidget* parent, const char* name,
                                           const QRect& geometry) {
    auto* spinner = new platform::IntSpinEdit(parent);
    spinner->setObjectName(QLatin1String(name));
    spinner->setFont(MakeFont("MS Sans Serif", 11));
    spinner->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    spinner->setGeometry(geometry);
    // The range also keeps the value within the one byte to which seEdValue1PrecisionChange casts
    // it.
    spinner->setRange(0, 10);
    spinner->setIncrement(1);
    spinner->setPageIncrement(10);
    spinner->setColor(clBlack);
    spinner->setFontColor(Silver);
    // Has to equal the precision MakeValueField gives the fields, since no handler is bound yet to
    // carry the number from the spinner to its field.
    spinner->setValue(4);
    spinner->setFocusPolicy(Qt::StrongFocus);
    return spinner;
}

// Returns the list without entries; FormCreate has them filled in. Base colours the background of
// the rows and Text their captions.
platform::ListBox* MakeUnitList(QWidget* parent, const char* name, const QRect& geometry) {
    auto* list = new platform::ListBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setFont(MakeFont("MS Sans Serif", 11));
    list->setItemHeight(13);
    list->setFrameShape(QFrame::NoFrame);
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, Purple);
    palette.setColor(QPalette::Text, Yellow);
    list->setPalette(palette);
    list->setGeometry(geometry);
    list->setFocusPolicy(Qt::StrongFocus);
    return list;
}

// Starts pointing right, which agrees with the starting tags: left field 1, right field 0. Without
// a focus policy the arrow stays out of the tab order, so it can never take the focus from the
// source field.
platform::ArrowIndicator* MakeArrow(QWidget* parent, const char* name, const QRect& geometry) {
    auto* arrow = new platform::ArrowIndicator(parent);
    arrow->setObjectName(QLatin1String(name));
    arrow->setGeometry(geometry);
    arrow->setDirection(platform::ArrowIndicator::pdRight);
    arrow->setActive(true);
    arrow->setPaletteLow(Green);
    arrow->setPaletteHigh(Lime);
    arrow->setFocusPolicy(Qt::NoFocus);
    return arrow;
}

} // namespace

// CustomizeWindowHint turns off the default title bar, so just the buttons listed appear and there
// is none to maximise. The controls must exist before FormCreate, which fills them and loads the
// preferences.
TfmMain::TfmMain(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint) {
    fmMain = this;
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Voltaris"));
    setFont(MakeFont("MS Sans Serif", 11));
    BuildControls();
    CreateMenu();
    // The window takes the size of its client area plus whatever menu bar it carries, and the
    // user cannot change it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // A filter on the application object sees the events of every object in the main thread, so
    // eventFilter must stay cheap and let through what it does not handle. Qt drops the filter
    // when the window is destroyed.
    QCoreApplication::instance()->installEventFilter(this);
    try {
        FormCreate(this);
    } catch (const std::exception& error) {
        // The window keeps whatever the creation had set up, and the start goes on.
        platform::Application::ShowException(error);
    }
}

TfmMain::~TfmMain() {
    // Cleared only while it still points here: if a second window was constructed meanwhile, the
    // global belongs to that one and must survive this destructor.
    if (fmMain == this) {
        fmMain = nullptr;
    }
}

// All coordinates are pixels within ClientArea, which owns the controls as their Qt parent. The
// columns are symmetrical: the left list starts at 16, and the right one ends at 304 + 233 = 537,
// which leaves 16 of the 553. The lists end at 136 + 250 = 386, six pixels above the spinners at
// 392, so a taller list needs the rows below moved.
void TfmMain::BuildControls() {
    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    ClientArea->setFixedSize(553, 426);
    // Without this a plain child widget shows its parent's background, and Navy would not appear.
    ClientArea->setAutoFillBackground(true);
    QPalette palette = ClientArea->palette();
    palette.setColor(QPalette::Window, Navy);
    ClientArea->setPalette(palette);
    setCentralWidget(ClientArea);

    AdvTabSet1 = new platform::TabStrip(ClientArea);
    AdvTabSet1->setObjectName(QStringLiteral("AdvTabSet1"));
    AdvTabSet1->setGeometry(8, 8, 537, 21);
    AdvTabSet1->setTabs({QStringLiteral("Electrique")});
    AdvTabSet1->setTabIndex(0);
    AdvTabSet1->setFocusPolicy(Qt::NoFocus);

    edValue1 = MakeValueField(ClientArea, "edValue1", {17, 64, 233, 41}, "Valeur à convertir", 1);
    VrArrow1 = MakeArrow(ClientArea, "VrArrow1", {256, 64, 41, 41});
    edValue2 = MakeValueField(ClientArea, "edValue2", {304, 64, 233, 41}, "Valeur convertie", 0);

    const QFont unitFont = MakeFont("Tahoma", 19);
    lblUnit1 = MakeLabel(ClientArea, "lblUnit1", QStringLiteral("lblUnit1"), {16, 104, 233, 24},
                         unitFont, Aqua);
    lblUnit1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblUnit2 = MakeLabel(ClientArea, "lblUnit2", QStringLiteral("lblUnit2"), {304, 104, 233, 24},
                         unitFont, Aqua);
    lblUnit2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lstUnits1 = MakeUnitList(ClientArea, "lstUnits1", {16, 136, 233, 250});
    VrArrow2 = MakeArrow(ClientArea, "VrArrow2", {256, 200, 41, 41});
    lstUnits2 = MakeUnitList(ClientArea, "lstUnits2", {304, 136, 233, 250});

    const QString decimals = QStringLiteral("Précision (nombre de décimales)");
    const QFont labelFont = MakeFont("MS Sans Serif", 11);
    seEdValue1Precision = MakeDecimalsSpinner(ClientArea, "seEdValue1Precision", {17, 392, 41, 18});
    Label1 = MakeLabel(ClientArea, "Label1", decimals, {65, 392, 152, 13}, labelFont, Silver);
    // Replaces the 152 × 13 given above with the size the text needs in the font actually found;
    // only the position of that rectangle remains.
    Label1->adjustSize();
    seEdValue2Precision =
        MakeDecimalsSpinner(ClientArea, "seEdValue2Precision", {305, 392, 41, 18});
    Label2 = MakeLabel(ClientArea, "Label2", decimals, {353, 392, 152, 13}, labelFont, Silver);
    Label2->adjustSize();

    // Tab order: both value fields, both lists, both spinners, then round again.
    setTabOrder(edValue1, edValue2);
    setTabOrder(edValue2, lstUnits1);
    setTabOrder(lstUnits1, lstUnits2);
    setTabOrder(lstUnits2, seEdValue1Precision);
    setTabOrder(seEdValue1Precision, seEdValue2Precision);

    // Handlers, bound once the controls hold their initial state.
    edValue1->OnEnter = [this](QObject* sender) { edValue1Enter(sender); };
    // Both sides share one handler, here and below, and the handler tells them apart by comparing
    // Sender with the controls.
    edValue2->OnEnter = [this](QObject* sender) { edValue1Enter(sender); };
    edValue1->OnChange = ChangeHandler();
    edValue2->OnChange = ChangeHandler();
    lstUnits1->OnClick = [this](QObject* sender) { lstUnits1Click(sender); };
    lstUnits2->OnClick = [this](QObject* sender) { lstUnits1Click(sender); };
    seEdValue1Precision->OnChange = [this](QObject* sender) { seEdValue1PrecisionChange(sender); };
    seEdValue2Precision->OnChange = [this](QObject* sender) { seEdValue1PrecisionChange(sender); };
}

// Each call returns a new closure over this window, so it must not be run once the window is gone.
std::function<void(QObject*)> TfmMain::ChangeHandler() {
    return [this](QObject* sender) { edValue1Change(sender); };
}

// Makes the entered field the source. Going from the left field to the right one turns the tags
// from 1/0 to 0/1, swaps the captions and points both arrows left; the recalculation then runs in
// the new direction. The two tags must change together, so that exactly one side is the source.
// Any other sender leaves the direction alone but still recalculates.
void TfmMain::edValue1Enter(QObject* Sender) {
    if (Sender == edValue1) {
        edValue1->setTag(1);
        edValue2->setTag(0);
        edValue1->setLabelCaption(ResText(uRes::SValueToConvert));
        edValue2->setLabelCaption(ResText(uRes::SConvertedWithoutError));
        VrArrow1->setDirection(platform::ArrowIndicator::pdRight);
    } else if (Sender == edValue2) {
        edValue1->setTag(0);
        edValue2->setTag(1);
        edValue1->setLabelCaption(ResText(uRes::SConvertedWithoutError));
        edValue2->setLabelCaption(ResText(uRes::SValueToConvert));
        VrArrow1->setDirection(platform::ArrowIndicator::pdLeft);
    }
    // Copied from the first arrow and not set in each branch, so the two cannot disagree.
    VrArrow2->setDirection(VrArrow1->direction());
    DoConvert();
    KeepValue1();
}

void TfmMain::edValue1Change(QObject* /*Sender*/) {
    // Side 1's number, whichever field changed.
    UserPrefs.PrefValue1 = edValue1->floatValue();
    // Side 1's number is stored before this call and again after it. With side 2 the source, side
    // 1 may show 1 on entry and 2 after the recalculation: the preference then goes from 1 to 2.
    DoConvert();
    KeepValue1();
}

void TfmMain::KeepValue1() {
    // With side 2 the source, the recalculation has just written side 1: the stored number is the
    // one side 1 shows now, not the one it showed before, so that the next start shows the pair
    // the user left.
    UserPrefs.PrefValue1 = edValue1->floatValue();
}

// The row number serves three purposes: it selects the caption under the field, is stored as the
// preference, and so has to mean the same unit at the next start. Reordering a list would change
// what a stored number selects.
void TfmMain::lstUnits1Click(QObject* Sender) {
    if (Sender == lstUnits1) {
        const int index = lstUnits1->itemIndex();
        lblUnit1->setText(UnitShortCaption(index));
        // The cast keeps one byte, so a row number is stored exactly up to 255.
        UserPrefs.PrefValue1Index = static_cast<std::uint8_t>(index);
    } else if (Sender == lstUnits2) {
        const int index = lstUnits2->itemIndex();
        lblUnit2->setText(UnitShortCaption(index));
        UserPrefs.PrefValue2Index = static_cast<std::uint8_t>(index);
    }
    DoConvert();
    KeepValue1();
}

// There is no DoConvert here: when the new precision leaves the text as it was, nothing is
// recalculated. Each spinner affects the field of its own side alone.
void TfmMain::seEdValue1PrecisionChange(QObject* Sender) {
    // Setting Precision re-formats the field; a changed text recalculates through edValue1Change.
    if (Sender == seEdValue1Precision) {
        const int value = seEdValue1Precision->value();
        // Stored before the field is told, because setPrecision can set off a recalculation, which
        // then finds the new number of decimals in the preferences.
        UserPrefs.PrefValue1Precision = static_cast<std::uint8_t>(value);
        edValue1->setPrecision(value);
    } else if (Sender == seEdValue2Precision) {
        const int value = seEdValue2Precision->value();
        UserPrefs.PrefValue2Precision = static_cast<std::uint8_t>(value);
        edValue2->setPrecision(value);
    }
}

// The actions come first because the menu items are built from their pointers. An item and its
// action therefore share one text and one handler, and a change to either is made at the action.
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
    // The main window takes ownership of the menu bar. The styler is applied afterwards, when the
    // menus hold all their entries.
    setMenuBar(AdvMainMenu1);

    AdvMenuOfficeStyler1 = new platform::MenuStyler(this);
    AdvMenuOfficeStyler1->setObjectName(QStringLiteral("AdvMenuOfficeStyler1"));
    AdvMenuOfficeStyler1->Apply(AdvMainMenu1);
}

void TfmMain::ActAppReadmeExecute(QObject* /*Sender*/) {
    OpenDocument(AppPath + QStringLiteral("A_Lire.txt"));
}

// Whatever is thrown while opening ends here, so a menu handler can call this without a guard of
// its own.
void TfmMain::OpenDocument(const QString& FileName) {
    try {
        uMisc::ShellOpenOk(FileName, uMisc::SW_SHOWNORMAL);
    } catch (...) {
        // A document that cannot be opened is no concern of the user's: nothing is shown.
    }
}

void TfmMain::ActAppAboutExecute(QObject* /*Sender*/) {
    // A fresh box for each showing, destroyed when it closes, or when building or showing it
    // fails on the way to the standard error report.
    const auto box = std::make_unique<TfmAbout>(this);
    // Modal: the call returns when the box is closed, and the box is then deleted. Its parent is
    // this window, but deleting a child takes it off the parent's list, so it is not destroyed
    // twice.
    box->exec();
}

void TfmMain::ActAppCloseExecute(QObject* /*Sender*/) {
    // The close box's own way: the close query saves the preferences first.
    close();
}

// The paths come first because loading needs IniFileName, and the lists are filled before the
// preferences with their stored row numbers are read. An exception in one step skips the later
// ones and is reported by the constructor.
void TfmMain::FormCreate(QObject* /*Sender*/) {
    InitPaths();
    FillUnitLists();
    LoadUserPrefs(IniFileName);
}

void TfmMain::InitPaths() {
    // The real file when the program was started through a symbolic link: its preferences lie
    // beside it.
    const uMisc::AppPaths paths = uMisc::PathsFromExe(platform::Application::ExeName());
    AppPath = paths.AppPath;
    IniFileName = paths.IniFileName;
}

void TfmMain::FormShow(QObject* /*Sender*/) {
    // Focusing a field that already has the focus raises no entry event. Going to side 2 first
    // makes the next call a real change, so side 1 is entered and ends as the source.
    edValue2->setFocus(Qt::OtherFocusReason);
    edValue1->setFocus(Qt::OtherFocusReason);
    // A window that is not active yet only records its focus child and raises no entry event
    // until it is activated; the left side must be the source from the first paint all the same.
    if (!isActiveWindow()) {
        edValue1Enter(edValue1);
    }
}

void TfmMain::FormCloseQuery(bool& /*CanClose*/) {
    // Never refused: an unwritable file is silently not saved. Only a write that fails after the
    // write test succeeded leaves here, as an error, and keeps the window open.
    SaveUserPrefs(IniFileName);
}

// Returns false when closeEvent refused because saving threw; the window is then still open.
bool TfmMain::CloseWindow() {
    return close();
}

void TfmMain::showEvent(QShowEvent* event) {
    // Spontaneous events come from the window system, for instance when a minimised window is
    // restored. Skipping them keeps the focus and the direction of conversion the user had.
    if (!event->spontaneous()) {
        FormShow(this);
        // Centred at the first showing only, so a window that is hidden and shown again stays
        // where the user put it.
        if (!shown_) {
            shown_ = true;
            platform::CentreOnScreen(*this);
        }
    }
    QMainWindow::showEvent(event);
}

void TfmMain::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    try {
        FormCloseQuery(canClose);
    } catch (const std::exception& error) {
        // The save failed half-way: the window stays open, and closing again repeats the save.
        canClose = false;
        platform::Application::ShowException(error);
    }
    // The answer is set outright in both cases: true lets Qt close the window, false keeps it
    // open.
    event->setAccepted(canClose);
}

// Handles a locale change addressed to the window itself; one addressed to the application object
// is handled in eventFilter.
void TfmMain::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        platform::LoadRegionalSettings();
    }
    QMainWindow::changeEvent(event);
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    // The system's notice of changed regional settings reaches the application object.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::LocaleChange) {
        platform::LoadRegionalSettings();
    }
    // The base class returns false, so the event goes on to its receiver. A locale change for the
    // window also passes through here, but watched is then the window, so it is left to
    // changeEvent and one event does not load the settings twice.
    return QMainWindow::eventFilter(watched, event);
}
