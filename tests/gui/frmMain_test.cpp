// SPDX-License-Identifier: MIT
// Tests of the main window fmMain and its conversion panel, driven as the user drives it: focus
// moves by Tab and by clicks, typed keys, spin buttons and list selections. The whole suite runs
// once with a comma and once with a point as decimal separator (the global data rows).
#include "core/uConvPanel.h"
#include "engine/numtext.h"
#include "engine/uConv.h"
#include "gui/frmMain.h"
#include "gui/uMisc.h"
#include "gui/uUserPrefs.h"
#include "platform/controls/ArrowIndicator.h"
#include "platform/controls/IntSpinEdit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/RealSpinEdit.h"
#include "platform/controls/SpinButtons.h"
#include "platform/controls/TabStrip.h"
#include "platform/system/RegionalSettings.h"
#include "support/GuiTestFixture.h"
#include "support/MainWindowControls.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

using platform::ArrowIndicator;
using platform::IntSpinEdit;
using platform::ListBox;
using platform::RealSpinEdit;
using namespace uConv;

namespace {

const QColor Black(0, 0, 0);
const QColor Navy(0, 0, 128);
const QColor Red(255, 0, 0);
const QColor Lime(0, 255, 0);
const QColor Aqua(0, 255, 255);
const QColor Silver(192, 192, 192);

const QString ToConvert = QStringLiteral("Valeur à convertir");
const QString Converted = QStringLiteral("Valeur convertie (sans erreur)");
const QString ConvertedWithError = QStringLiteral("Valeur convertie (avec erreur)");
const QString NotConverted = QStringLiteral("Valeur non convertie");
const QString NoNumber = QStringLiteral("-.--");

// The separator of the global data row that runs.
char32_t RunSeparator() {
    QFETCH_GLOBAL(QChar, decimalSeparator);
    return decimalSeparator.unicode();
}

// A number text written with a point, as this run's settings write it.
QString D(QString text) {
    text.replace(QLatin1Char('.'), QChar(static_cast<char16_t>(RunSeparator())));
    return text;
}
QString D(const char* text) {
    return D(QString::fromLatin1(text));
}

// Clicks the deepest child of `widget` under `pos` (a spin button, say) where the user would.
void ClickAt(QWidget* widget, QPoint pos) {
    QWidget* target = widget->childAt(pos);
    if (target == nullptr) {
        target = widget;
    } else {
        pos = target->mapFrom(widget, pos);
    }
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, pos);
}

} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT

private slots:
    void initTestCase_data();
    void init();
    void cleanup();

    void windowFrame();
    void layout_data();
    void layout();
    void menuBarLeavesTheClientAreaInPlace();
    void startState();
    void outcomes_data();
    void outcomes();
    void wideResultsShowTheirLeadingDigits_data();
    void wideResultsShowTheirLeadingDigits();
    void typingRecalculatesEachKeystrokeAndEmptyKeepsTarget();
    void pastedTextThatIsNoNumberConvertsNothing();
    void minusToggles();
    void altLettersOpenMenusOrAreRefused();
    void theMenuBarDoesNotLeaveTheField();
    void enteringTheTargetMakesItTheSource();
    void enteringANotConvertedTargetLosesTheFormerSource();
    void failedTargetEnteredAndLeftKeepsRedText();
    void leavingReformatsTheSource();
    void loweringSourceDecimalsRoundsTheSource();
    void targetDecimalsRewriteTheResult();
    void spinnerKeys_data();
    void spinnerKeys();
    void spinnerTypedOutOfRangeIsBroughtBackOnLeaving();
    void spinnerPasteOfNoDigitsChangesNoDecimals();
    void downButtonOfTheOtherFieldFocusesFirstThenSteps();
    void unitChosenWithMouseAndKeyboard();
    void theUserCannotEmptyAUnitList();
    void selectionOutsideTheCatalogueShowsNoShortName_data();
    void selectionOutsideTheCatalogueShowsNoShortName();
    void tabOrder();
    void localeChangeTakesEffectOnTheNextWrite();
    void closeWindowCloses();

private:
    void selectUnits(int unit1, int unit2);
    void typeInto(RealSpinEdit* field, const QString& text);
    void setDecimals(IntSpinEdit* spinner, int decimals);

    int Tag(const RealSpinEdit* field) const;

    std::unique_ptr<guitest::ProgramFolder> folder_;
    std::unique_ptr<TfmMain> form_;
    // The window's controls, found by their names.
    guitest::MainWindowControls controls() const {
        return guitest::MainWindowControls(form_.get());
    }
};

// Every test runs with a comma, then with a point as decimal separator (and a point, then a comma
// as thousands separator).
void TestFrmMain::initTestCase_data() {
    QTest::addColumn<QChar>("decimalSeparator");
    QTest::newRow("comma") << QChar(u',');
    QTest::newRow("point") << QChar(u'.');
}

// Every test starts in a folder of its own without a preferences file, so that the window opens
// on the defaults.
void TestFrmMain::init() {
    folder_ = std::make_unique<guitest::ProgramFolder>();
    TfmMainServices services;
    services.exeName = folder_->ExeName();
    numtext::NumberFormat format;
    format.DecimalSeparator = RunSeparator();
    format.ThousandSeparator = RunSeparator() == U',' ? U'.' : U',';
    services.numberFormat = format;
    services.shellOpener = [](const QString&) { return false; };
    services.reportError = [](const QString& title, const QString& text) {
        guitest::Reports() << title + u':' + text;
    };
    form_ = std::make_unique<TfmMain>(services);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestFrmMain::cleanup() {
    form_.reset();
    folder_.reset();
    QCOMPARE(guitest::TakeReports(), QStringList());
}

// 1 on the source side's field, 0 on the other, as the fields' Tag marks the source.
int TestFrmMain::Tag(const RealSpinEdit* field) const {
    const uConvPanel::Side side =
        field == controls().edValue1 ? uConvPanel::Side::One : uConvPanel::Side::Two;
    return form_->Panel.source == side ? 1 : 0;
}

void TestFrmMain::selectUnits(int unit1, int unit2) {
    const std::pair<ListBox*, int> choices[] = {{controls().lstUnits1, unit1},
                                                {controls().lstUnits2, unit2}};
    for (const auto& [list, unit] : choices) {
        const QRect row = list->visualItemRect(list->item(unit));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row.center());
        QCOMPARE(list->itemIndex(), unit);
    }
}

// Enters the field with a click when it does not have the focus (which selects its whole text),
// then types `text` over the whole text.
void TestFrmMain::typeInto(RealSpinEdit* field, const QString& text) {
    if (!field->hasFocus()) {
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(20, field->height() / 2));
        QVERIFY(field->hasFocus());
    }
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Steps the spinner with the Up and Down keys to `decimals`, one change at a time.
void TestFrmMain::setDecimals(IntSpinEdit* spinner, int decimals) {
    QTest::mouseClick(spinner, Qt::LeftButton, Qt::NoModifier, QPoint(5, spinner->height() / 2));
    QVERIFY(spinner->hasFocus());
    while (spinner->value() != decimals) {
        QTest::keyClick(spinner, spinner->value() < decimals ? Qt::Key_Up : Qt::Key_Down);
    }
}

void TestFrmMain::windowFrame() {
    QCOMPARE(form_->windowTitle(), QStringLiteral("Voltaris"));
    QCOMPARE(controls().ClientArea->size(), QSize(553, 426));
    QCOMPARE(controls().ClientArea->mapTo(form_.get(), QPoint(0, 0)).x(), 0);
    QCOMPARE(controls().ClientArea->palette().color(QPalette::Window), Navy);
    QVERIFY(controls().ClientArea->autoFillBackground());
    // Fixed: no maximize button, and the window cannot grow or shrink.
    QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form_->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    // Centred on the screen.
    const QPoint screenCentre = form_->screen()->geometry().center();
    const QPoint windowCentre = form_->frameGeometry().center();
    QVERIFY2(
        (screenCentre - windowCentre).manhattanLength() <= 2,
        qPrintable(
            QStringLiteral("window centre %1,%2").arg(windowCentre.x()).arg(windowCentre.y())));
}

void TestFrmMain::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("AdvTabSet1") << "AdvTabSet1" << QRect(8, 8, 537, 21);
    QTest::newRow("edValue1") << "edValue1" << QRect(17, 64, 233, 41);
    QTest::newRow("VrArrow1") << "VrArrow1" << QRect(256, 64, 41, 41);
    QTest::newRow("edValue2") << "edValue2" << QRect(304, 64, 233, 41);
    QTest::newRow("lblUnit1") << "lblUnit1" << QRect(16, 104, 233, 24);
    QTest::newRow("lblUnit2") << "lblUnit2" << QRect(304, 104, 233, 24);
    QTest::newRow("lstUnits1") << "lstUnits1" << QRect(16, 136, 233, 250);
    QTest::newRow("VrArrow2") << "VrArrow2" << QRect(256, 200, 41, 41);
    QTest::newRow("lstUnits2") << "lstUnits2" << QRect(304, 136, 233, 250);
    QTest::newRow("seEdValue1Precision") << "seEdValue1Precision" << QRect(17, 392, 41, 18);
    QTest::newRow("seEdValue2Precision") << "seEdValue2Precision" << QRect(305, 392, 41, 18);
}

void TestFrmMain::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto* widget = controls().ClientArea->findChild<QWidget*>(name);
    QVERIFY(widget != nullptr);
    QCOMPARE(widget->parentWidget(), controls().ClientArea);
    QCOMPARE(widget->geometry(), geometry);
}

void TestFrmMain::menuBarLeavesTheClientAreaInPlace() {
    // The window carries its menu bar above the client area.
    QTRY_VERIFY(form_->menuBar()->height() > 0);
    QTRY_COMPARE(form_->size(), QSize(553, 426 + form_->menuBar()->height()));
    QCOMPARE(controls().ClientArea->size(), QSize(553, 426));
    QCOMPARE(controls().ClientArea->y(), form_->menuBar()->height());
    QCOMPARE(controls().edValue1->geometry(), QRect(17, 64, 233, 41));
}

void TestFrmMain::startState() {
    // The left side is the source, focused; the right side shows the default 1 V RMS converted
    // to V RMS.
    QVERIFY(controls().edValue1->hasFocus());
    QCOMPARE(Tag(controls().edValue1), 1);
    QCOMPARE(Tag(controls().edValue2), 0);
    QCOMPARE(controls().edValue1->text(), D("1.0000"));
    QCOMPARE(controls().edValue2->text(), D("1.0000"));
    QCOMPARE(form_->UserPrefs.PrefValue1, 1.0);
    QCOMPARE(controls().edValue1->labelCaption(), ToConvert);
    QCOMPARE(controls().edValue1->labelColor(), Silver);
    QCOMPARE(controls().edValue2->labelCaption(), Converted);
    QCOMPARE(controls().edValue2->labelColor(), Lime);
    QCOMPARE(controls().edValue2->fontColor(), Aqua);
    for (const ArrowIndicator* arrow : {controls().VrArrow1, controls().VrArrow2}) {
        QCOMPARE(arrow->direction(), ArrowIndicator::pdRight);
        QCOMPARE(arrow->paletteHigh(), Lime);
        QVERIFY(arrow->active());
    }
    for (const ListBox* list : {controls().lstUnits1, controls().lstUnits2}) {
        QCOMPARE(list->count(), UnitCount);
        QCOMPARE(list->itemIndex(), 0);
        QCOMPARE(list->item(5)->text(), QStringLiteral("Décibels (dBu, réf. 775 mV)"));
        // All eighteen rows visible without scrolling.
        QVERIFY(list->visualItemRect(list->item(UnitCount - 1)).bottom() <
                list->viewport()->height());
        QVERIFY(!list->verticalScrollBar()->isVisible());
        QCOMPARE(list->visualItemRect(list->item(1)).height(), 13);
    }
    QCOMPARE(controls().lblUnit1->text(), QStringLiteral("Veff (Vrms)"));
    QCOMPARE(controls().lblUnit2->text(), QStringLiteral("Veff (Vrms)"));
    QCOMPARE(controls().seEdValue1Precision->text(), QStringLiteral("4"));
    QCOMPARE(controls().seEdValue2Precision->text(), QStringLiteral("4"));
    QCOMPARE(controls().Label1->text(), QStringLiteral("Précision (nombre de décimales)"));
    QCOMPARE(int(form_->UserPrefs.PrefValue1Index), 0);
    QCOMPARE(int(form_->UserPrefs.PrefValue2Index), 0);
    QCOMPARE(controls().AdvTabSet1->tabs(), QStringList{QStringLiteral("Electrique")});
    QCOMPARE(controls().AdvTabSet1->tabIndex(), 0);
}

void TestFrmMain::outcomes_data() {
    QTest::addColumn<int>("unit1");
    QTest::addColumn<int>("unit2");
    QTest::addColumn<int>("decimals2");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QColor>("textColour");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QColor>("captionColour");
    QTest::addColumn<QColor>("arrows");

    QTest::newRow("1 Vrms into Vpp")
        << int(UnitVrms) << int(UnitVpp) << 4 << QStringLiteral("1") << QStringLiteral("2.8284")
        << Aqua << Converted << Lime << Lime;
    QTest::newRow("1 Vrms into dBu")
        << int(UnitVrms) << int(UnitDbu) << 4 << QStringLiteral("1") << QStringLiteral("2.2185")
        << Aqua << Converted << Lime << Lime;
    QTest::newRow("0 Vrms into dBm 50 fails")
        << int(UnitVrms) << int(UnitDbm50) << 4 << QStringLiteral("0") << NoNumber << Red
        << ConvertedWithError << Red << Red;
    QTest::newRow("dBuV has no chain")
        << int(UnitDbuv50) << int(UnitVrms) << 4 << QStringLiteral("1") << NoNumber << Aqua
        << NotConverted << Silver << Lime;
    QTest::newRow("equal units at the target's decimals")
        << int(UnitDbu) << int(UnitDbu) << 2 << QStringLiteral("1.5") << QStringLiteral("1.50")
        << Aqua << Converted << Lime << Lime;
    QTest::newRow("no decimals: general text")
        << int(UnitGain) << int(UnitGain) << 0 << QStringLiteral("0.5") << QStringLiteral("0.5")
        << Aqua << Converted << Lime << Lime;
    QTest::newRow("no decimals: scientific below 1E-4")
        << int(UnitVrms) << int(UnitW600) << 0 << QStringLiteral("0.1")
        << QStringLiteral("1.66666666666667E-5") << Aqua << Converted << Lime << Lime;
}

void TestFrmMain::outcomes() {
    QFETCH(int, unit1);
    QFETCH(int, unit2);
    QFETCH(int, decimals2);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QColor, textColour);
    QFETCH(QString, caption);
    QFETCH(QColor, captionColour);
    QFETCH(QColor, arrows);
    // The rows spell numbers with a point; this run writes them with its own separator.
    typed = D(typed);
    if (shown != NoNumber) {
        shown = D(shown);
    }

    selectUnits(unit1, unit2);
    setDecimals(controls().seEdValue2Precision, decimals2);
    typeInto(controls().edValue1, typed);

    QCOMPARE(controls().edValue1->text(), typed);
    QCOMPARE(controls().edValue2->text(), shown);
    QCOMPARE(controls().edValue2->fontColor(), textColour);
    QCOMPARE(controls().edValue2->labelCaption(), caption);
    QCOMPARE(controls().edValue2->labelColor(), captionColour);
    QCOMPARE(controls().edValue1->labelCaption(), ToConvert);
    QCOMPARE(controls().edValue1->labelColor(), Silver);
    QCOMPARE(controls().edValue1->color(), Black);
    QCOMPARE(controls().edValue2->color(), Black);
    for (const ArrowIndicator* arrow : {controls().VrArrow1, controls().VrArrow2}) {
        QCOMPARE(arrow->paletteHigh(), arrows);
        QCOMPARE(arrow->direction(), ArrowIndicator::pdRight);
    }
    QCOMPARE(int(form_->UserPrefs.PrefValue1Index), unit1);
    QCOMPARE(int(form_->UserPrefs.PrefValue2Index), unit2);
    QCOMPARE(int(form_->UserPrefs.PrefValue2Precision), decimals2);
    QCOMPARE(form_->UserPrefs.PrefValue1,
             numtext::ParseReal(typed.toStdString(), form_->NumberFormat()).value());
}

// Results wider than the right field, as the conversions write them: the field, which does not
// have the focus, shows their leading digits (drawn smaller, or cut with "…" at the smallest
// size), never their tail alone, and its text stays the whole result.
void TestFrmMain::wideResultsShowTheirLeadingDigits_data() {
    QTest::addColumn<int>("unit1");
    QTest::addColumn<int>("unit2");
    QTest::addColumn<int>("decimals2");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("cut"); // with "…"

    // clang-format off
    QTest::newRow("1000 Vrms into Vpp, 10 decimals")
        << int(UnitVrms) << int(UnitVpp) << 10 << "1000" << "2828.4271247462" << false;
    QTest::newRow("0 decimals, 15 significant digits")
        << int(UnitVpp) << int(UnitVrms) << 0 << "2.82842696" << "0.999999941753426" << false;
    QTest::newRow("100000000 Vrms into Vpp, 10 decimals")
        << int(UnitVrms) << int(UnitVpp) << 10 << "100000000" << "282842712.4746190000" << false;
    // The minus typed last: it toggles the sign of what is there.
    QTest::newRow("the widest text, 27 characters")
        << int(UnitVrms) << int(UnitVpp) << 10 << "353553390593273-" << "-999999999999998.0000000000" << true;
    // clang-format on
}

void TestFrmMain::wideResultsShowTheirLeadingDigits() {
    QFETCH(int, unit1);
    QFETCH(int, unit2);
    QFETCH(int, decimals2);
    QFETCH(QString, typed);
    QFETCH(QString, result);
    QFETCH(bool, cut);
    typed = D(typed);
    result = D(result);

    selectUnits(unit1, unit2);
    setDecimals(controls().seEdValue1Precision, 10); // room for the typed decimals
    setDecimals(controls().seEdValue2Precision, decimals2);
    typeInto(controls().edValue1, typed);

    RealSpinEdit* target = controls().edValue2;
    QVERIFY(!target->hasFocus());
    QCOMPARE(target->text(), result);
    const QImage image = target->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(target->toolTip(), result);
    const QString shown = target->shownText();
    QVERIFY(target->shownPixelSize() < target->font().pixelSize());
    QVERIFY(target->shownPixelSize() >= target->minimumPixelSize());
    if (cut) {
        QVERIFY2(shown.endsWith(u'…') && result.startsWith(shown.chopped(1)), qPrintable(shown));
        QVERIFY(shown.size() > 16); // the sign and every digit of the integer part
    } else {
        QCOMPARE(shown, result);
    }
    // Drawn within the text area, at least 3 px right of the frame's column.
    const int textEnd = target->width() - platform::SpinButtons::ButtonWidth - 1;
    int first = textEnd;
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < textEnd; ++x) {
            if (image.pixelColor(x, y) != Black) {
                first = std::min(first, x);
            }
        }
    }
    QVERIFY2(first >= RealSpinEdit::FittedLeftGap && first < textEnd,
             qPrintable(QString::number(first)));
}

void TestFrmMain::typingRecalculatesEachKeystrokeAndEmptyKeepsTarget() {
    selectUnits(UnitVrms, UnitVpp);
    typeInto(controls().edValue1, D("1"));
    QCOMPARE(controls().edValue2->text(), D("2.8284"));
    QTest::keyClicks(controls().edValue1, D(".5"));
    QCOMPARE(controls().edValue2->text(), D("4.2426"));
    QTest::keyClick(controls().edValue1, Qt::Key_Backspace);
    QCOMPARE(controls().edValue2->text(), D("2.8284"));
    QCOMPARE(form_->UserPrefs.PrefValue1, 1.0);

    // Emptied: the target keeps its text and colours; the left number is recorded as 0.
    controls().edValue1->selectAll();
    QTest::keyClick(controls().edValue1, Qt::Key_Backspace);
    QCOMPARE(controls().edValue1->text(), QString());
    QCOMPARE(controls().edValue2->text(), D("2.8284"));
    QCOMPARE(controls().edValue2->labelCaption(), Converted);
    QCOMPARE(form_->UserPrefs.PrefValue1, 0.0);
}

// A paste that is no number is refused as a refused key is: the source keeps its text, the target
// its result, and no 0 is converted under the caption of a conversion without error. A grouped
// number converts as the number.
void TestFrmMain::pastedTextThatIsNoNumberConvertsNothing() {
    selectUnits(UnitVrms, UnitVpp);
    typeInto(controls().edValue1, D("1"));
    QCOMPARE(controls().edValue2->text(), D("2.8284"));
    for (const QString& pasted :
         {QStringLiteral("0x10"), QStringLiteral("\u0661\u0662\u0663"), QStringLiteral("1 V")}) {
        QGuiApplication::clipboard()->setText(pasted);
        controls().edValue1->selectAll();
        const QSignalSpy refused(controls().edValue1, &platform::SpinLineEdit::keyRefused);
        QTest::keyClick(controls().edValue1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(controls().edValue1->text(), D("1"));
        QCOMPARE(controls().edValue2->text(), D("2.8284"));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(form_->UserPrefs.PrefValue1, 1.0);
    }
    QGuiApplication::clipboard()->setText(QStringLiteral("1\u00A0000"));
    controls().edValue1->selectAll();
    QTest::keyClick(controls().edValue1, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(controls().edValue1->text(), QStringLiteral("1000"));
    QCOMPARE(controls().edValue2->text(), D("2828.4271"));
    QCOMPARE(controls().edValue2->labelCaption(), Converted);
    QCOMPARE(form_->UserPrefs.PrefValue1, 1000.0);
}

void TestFrmMain::minusToggles() {
    selectUnits(UnitVrms, UnitVrms);
    typeInto(controls().edValue1, D("12.5"));
    controls().edValue1->setCursorPosition(2);
    QTest::keyClick(controls().edValue1, '-');
    QCOMPARE(controls().edValue1->text(), D("-12.5"));
    QCOMPARE(controls().edValue2->text(), D("-12.5000"));
    QCOMPARE(form_->UserPrefs.PrefValue1, -12.5);
    QTest::keyClick(controls().edValue1, '-');
    QCOMPARE(controls().edValue1->text(), D("12.5"));
    QCOMPARE(controls().edValue2->text(), D("12.5000"));
    QCOMPARE(form_->UserPrefs.PrefValue1, 12.5);
}

void TestFrmMain::altLettersOpenMenusOrAreRefused() {
    selectUnits(UnitVrms, UnitVpp);
    typeInto(controls().edValue1, D("1"));
    RealSpinEdit* field = controls().edValue1;
    field->selectAll();

    // A letter that no menu takes: refused with a beep, the number stays whole and selected.
    const QSignalSpy fieldRefused(field, &platform::SpinLineEdit::keyRefused);
    QTest::keyClick(field, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(fieldRefused.count(), 1);
    QCOMPARE(field->text(), D("1"));
    QCOMPARE(field->selectedText(), D("1"));
    QCOMPARE(controls().edValue2->text(), D("2.8284"));

    // The menus' own letters still open them from the field, and the field is left untouched.
    auto* file = form_->findChild<QMenu*>(QStringLiteral("Fichier1"));
    QVERIFY(file != nullptr);
    QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(file->isVisible());
    QTest::keyClick(file, Qt::Key_Escape);
    QTRY_VERIFY(!file->isVisible());
    QCOMPARE(field->text(), D("1"));

    // The same in a decimals spinner.
    IntSpinEdit* spinner = controls().seEdValue1Precision;
    QTest::mouseClick(spinner, Qt::LeftButton, Qt::NoModifier, QPoint(5, spinner->height() / 2));
    QVERIFY(spinner->hasFocus());
    const QSignalSpy spinnerRefused(spinner, &platform::SpinLineEdit::keyRefused);
    QTest::keyClick(spinner, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(spinner->text(), QStringLiteral("4"));
    QCOMPARE(spinnerRefused.count(), 1);
    QCOMPARE(fieldRefused.count(), 1);
    auto* help = form_->findChild<QMenu*>(QStringLiteral("Aide1"));
    QVERIFY(help != nullptr);
    QTest::keyClick(spinner, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(help->isVisible());
    QTest::keyClick(help, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    QCOMPARE(spinner->text(), QStringLiteral("4"));
}

// Alt pressed alone hands the keyboard to the menu bar, which gives it back on Escape: the field
// was never left, so it is neither re-formatted nor entered again, and typing goes on where it was.
void TestFrmMain::theMenuBarDoesNotLeaveTheField() {
    selectUnits(UnitVrms, UnitVpp);
    typeInto(controls().edValue1, D("12"));
    RealSpinEdit* field = controls().edValue1;
    int entries = 0;
    connect(field, &RealSpinEdit::entered, this, [&] { ++entries; });
    QTest::keyClick(field, Qt::Key_Alt, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), form_->menuBar());
    QCOMPARE(field->text(), D("12"));
    QTest::keyClick(form_->menuBar(), Qt::Key_Escape);
    QVERIFY(field->hasFocus());
    QCOMPARE(entries, 0);
    QCOMPARE(field->selectedText(), QString());
    QTest::keyClicks(field, QStringLiteral("3"));
    QCOMPARE(field->text(), D("123"));
    QCOMPARE(field->color(), Black);

    // Going from the menu bar to the other field leaves this one first, as a direct move does.
    // What edValue1 shows when edValue2's entry handler starts.
    QStringList seen;
    disconnect(controls().edValue2, &RealSpinEdit::entered, form_.get(), nullptr);
    connect(controls().edValue2, &RealSpinEdit::entered, this, [&] {
        seen << field->text();
        form_->edValue1Enter(controls().edValue2);
    });
    QTest::keyClick(field, Qt::Key_Alt, Qt::AltModifier);
    QTest::mouseClick(controls().edValue2, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QVERIFY(controls().edValue2->hasFocus());
    QCOMPARE(seen, QStringList{D("123.0000")});
    QCOMPARE(Tag(controls().edValue2), 1);

    // A decimals spinner keeps a typed number out of range until it is really left.
    IntSpinEdit* spinner = controls().seEdValue1Precision;
    QTest::mouseClick(spinner, Qt::LeftButton, Qt::NoModifier, QPoint(5, spinner->height() / 2));
    spinner->selectAll();
    QTest::keyClicks(spinner, QStringLiteral("25"));
    QTest::keyClick(spinner, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyClick(form_->menuBar(), Qt::Key_Escape);
    QVERIFY(spinner->hasFocus());
    QCOMPARE(spinner->text(), QStringLiteral("25"));
    QTest::keyClick(spinner, Qt::Key_Tab);
    QCOMPARE(spinner->text(), QStringLiteral("10"));
}

void TestFrmMain::enteringTheTargetMakesItTheSource() {
    selectUnits(UnitVrms, UnitVpp);
    setDecimals(controls().seEdValue2Precision, 1);
    typeInto(controls().edValue1, D("1"));
    QCOMPARE(controls().edValue2->text(), D("2.8"));

    // Tab from the left field into the right one: the left one re-formats first, then the right
    // one's 2,8 becomes the source and comes back converted.
    QVERIFY(controls().edValue1->hasFocus());
    QTest::keyClick(controls().edValue1, Qt::Key_Tab);
    QVERIFY(controls().edValue2->hasFocus());
    QCOMPARE(Tag(controls().edValue1), 0);
    QCOMPARE(Tag(controls().edValue2), 1);
    QCOMPARE(controls().edValue2->text(), D("2.8"));
    QCOMPARE(controls().edValue1->text(), D("0.9899"));
    QCOMPARE(controls().edValue1->labelCaption(), Converted);
    QCOMPARE(controls().edValue1->labelColor(), Lime);
    QCOMPARE(controls().edValue2->labelCaption(), ToConvert);
    QCOMPARE(controls().edValue2->labelColor(), Silver);
    for (const ArrowIndicator* arrow : {controls().VrArrow1, controls().VrArrow2}) {
        QCOMPARE(arrow->direction(), ArrowIndicator::pdLeft);
        QCOMPARE(arrow->paletteHigh(), Lime);
    }
    // The stored left-hand number is the one side 1 shows, also when the recalculation wrote it.
    QCOMPARE(form_->UserPrefs.PrefValue1,
             numtext::ParseReal(D("0.9899").toStdString(), form_->NumberFormat()).value());

    // Typing on side 2: each keystroke's result on side 1 is recorded.
    QTest::keyClicks(controls().edValue2, QStringLiteral("2"));
    QCOMPARE(controls().edValue2->text(), QStringLiteral("2"));
    QCOMPARE(controls().edValue1->text(), D("0.7071"));
    QCOMPARE(form_->UserPrefs.PrefValue1,
             numtext::ParseReal(D("0.7071").toStdString(), form_->NumberFormat()).value());
    // So does a unit chosen for side 1 while side 2 is the source.
    QTest::mouseClick(
        controls().lstUnits1->viewport(), Qt::LeftButton, Qt::NoModifier,
        controls().lstUnits1->visualItemRect(controls().lstUnits1->item(UnitVp)).center());
    QCOMPARE(controls().edValue1->text(), D("1.0000"));
    QCOMPARE(form_->UserPrefs.PrefValue1, 1.0);
    QCOMPARE(Tag(controls().edValue2), 1);
    controls().edValue2->setFocus(Qt::MouseFocusReason);

    // Back to the left side: its number converts into the right side again.
    QTest::keyClick(controls().edValue2, Qt::Key_Backtab);
    QVERIFY(controls().edValue1->hasFocus());
    QCOMPARE(Tag(controls().edValue1), 1);
    QCOMPARE(controls().edValue2->text(), D("2.0"));
    QCOMPARE(controls().VrArrow1->direction(), ArrowIndicator::pdRight);
    QCOMPARE(controls().VrArrow2->direction(), ArrowIndicator::pdRight);
}

void TestFrmMain::enteringANotConvertedTargetLosesTheFormerSource() {
    selectUnits(UnitDbuv50, UnitVrms);
    typeInto(controls().edValue1, D("3"));
    QCOMPARE(controls().edValue2->text(), NoNumber);
    QTest::keyClick(controls().edValue1, Qt::Key_Tab);
    QCOMPARE(Tag(controls().edValue2), 1);
    QCOMPARE(controls().edValue1->text(), NoNumber);
    QCOMPARE(controls().edValue1->labelCaption(), NotConverted);
    // Leaving the field that showed "-.--" writes its number, 0, at its decimals.
    QTest::keyClick(controls().edValue2, Qt::Key_Tab);
    QVERIFY(controls().lstUnits1->hasFocus());
    QCOMPARE(controls().edValue2->text(), D("0.0000"));
    QCOMPARE(Tag(controls().edValue2), 1);
}

void TestFrmMain::failedTargetEnteredAndLeftKeepsRedText() {
    selectUnits(UnitVrms, UnitDbm50);
    typeInto(controls().edValue1, D("0"));
    QCOMPARE(controls().edValue2->text(), NoNumber);
    QCOMPARE(controls().edValue2->fontColor(), Red);

    QTest::keyClick(controls().edValue1, Qt::Key_Tab);
    QCOMPARE(Tag(controls().edValue2), 1);
    // 0 dBm into 50 ohms back on side 1.
    QCOMPARE(controls().edValue1->text(), D("0.2236"));
    QCOMPARE(controls().edValue1->fontColor(), Aqua);

    // On to a list: the field takes back the red it had when it was entered.
    QTest::keyClick(controls().edValue2, Qt::Key_Tab);
    QVERIFY(controls().lstUnits1->hasFocus());
    QCOMPARE(controls().edValue2->text(), D("0.0000"));
    QCOMPARE(controls().edValue2->fontColor(), Red);
    QCOMPARE(controls().edValue2->color(), Black);
    QCOMPARE(Tag(controls().edValue2), 1);
}

void TestFrmMain::leavingReformatsTheSource() {
    selectUnits(UnitVrms, UnitVrms);
    typeInto(controls().edValue1, D("1.5"));
    QTest::keyClick(controls().edValue1, Qt::Key_Tab);
    QTest::keyClick(controls().edValue2, Qt::Key_Tab);
    QVERIFY(controls().lstUnits1->hasFocus());
    QCOMPARE(controls().edValue1->text(), D("1.5000"));
    QCOMPARE(controls().edValue2->text(), D("1.5000"));
}

void TestFrmMain::loweringSourceDecimalsRoundsTheSource() {
    selectUnits(UnitVrms, UnitVrms);
    setDecimals(controls().seEdValue2Precision, 6);
    typeInto(controls().edValue1, D("1.2345"));
    QCOMPARE(controls().edValue2->text(), D("1.234500"));

    setDecimals(controls().seEdValue1Precision, 1);
    QCOMPARE(controls().edValue1->text(), D("1.2"));
    QCOMPARE(controls().edValue2->text(), D("1.200000"));
    QCOMPARE(form_->UserPrefs.PrefValue1, 1.2);
    QCOMPARE(int(form_->UserPrefs.PrefValue1Precision), 1);
    QCOMPARE(controls().edValue1->precision(), 1);
    QCOMPARE(Tag(controls().edValue1), 1);
}

void TestFrmMain::targetDecimalsRewriteTheResult() {
    selectUnits(UnitVrms, UnitVpp);
    typeInto(controls().edValue1, D("1"));
    setDecimals(controls().seEdValue2Precision, 2);
    QCOMPARE(controls().edValue2->text(), D("2.83"));
    QCOMPARE(int(form_->UserPrefs.PrefValue2Precision), 2);
    // At no decimals 2,8 re-formats to the same text: nothing recalculates until the next event.
    setDecimals(controls().seEdValue2Precision, 0);
    QCOMPARE(controls().edValue2->text(), D("2.8"));
    typeInto(controls().edValue1, D("1"));
    QCOMPARE(controls().edValue2->text(), D("2.82842712474619"));

    // A target showing "-.--" goes through 0 and gets "-.--" back.
    selectUnits(UnitVrms, UnitDbm50);
    typeInto(controls().edValue1, D("0"));
    setDecimals(controls().seEdValue2Precision, 3);
    QCOMPARE(controls().edValue2->text(), NoNumber);
    QCOMPARE(controls().edValue2->fontColor(), Red);
}

void TestFrmMain::spinnerKeys_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("expected");
    QTest::newRow("Up at 10 stays") << 10 << int(Qt::Key_Up) << 10;
    QTest::newRow("Page Down from 4") << 4 << int(Qt::Key_PageDown) << 0;
    QTest::newRow("Page Up from 4") << 4 << int(Qt::Key_PageUp) << 10;
    QTest::newRow("Down at 0 stays") << 0 << int(Qt::Key_Down) << 0;
}

void TestFrmMain::spinnerKeys() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(int, expected);
    setDecimals(controls().seEdValue1Precision, start);
    QTest::keyClick(controls().seEdValue1Precision, Qt::Key(key));
    QCOMPARE(controls().seEdValue1Precision->value(), expected);
    QCOMPARE(int(form_->UserPrefs.PrefValue1Precision), expected);
    QCOMPARE(controls().edValue1->precision(), expected);
}

void TestFrmMain::spinnerTypedOutOfRangeIsBroughtBackOnLeaving() {
    IntSpinEdit* spinner = controls().seEdValue1Precision;
    QTest::mouseClick(spinner, Qt::LeftButton, Qt::NoModifier, QPoint(5, spinner->height() / 2));
    QVERIFY(spinner->hasFocus());
    spinner->selectAll();
    QTest::keyClicks(spinner, QStringLiteral("25"));
    QCOMPARE(spinner->text(), QStringLiteral("25"));
    QTest::keyClick(spinner, Qt::Key_Tab);
    QVERIFY(controls().seEdValue2Precision->hasFocus());
    QCOMPARE(spinner->text(), QStringLiteral("10"));
    QCOMPARE(int(form_->UserPrefs.PrefValue1Precision), 10);
    QCOMPARE(controls().edValue1->precision(), 10);
    QCOMPARE(controls().edValue1->text(), D("1.0000000000"));
}

// A paste in a decimals spinner that is not digits alone is refused: the spinner, the decimals kept
// in the preferences and the value field's precision stay. Digits are taken as typed ones are.
void TestFrmMain::spinnerPasteOfNoDigitsChangesNoDecimals() {
    IntSpinEdit* spinner = controls().seEdValue2Precision;
    setDecimals(spinner, 3);
    QCOMPARE(int(form_->UserPrefs.PrefValue2Precision), 3);
    for (const QString& pasted :
         {QStringLiteral("abc"), QStringLiteral("1,5"), QStringLiteral("-3"), QStringLiteral("0x5"),
          QStringLiteral("\u0667")}) {
        QGuiApplication::clipboard()->setText(pasted);
        spinner->selectAll();
        const QSignalSpy refused(spinner, &platform::SpinLineEdit::keyRefused);
        QTest::keyClick(spinner, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(spinner->text(), QStringLiteral("3"));
        QCOMPARE(refused.count(), 1);
        QCOMPARE(int(form_->UserPrefs.PrefValue2Precision), 3);
        QCOMPARE(controls().edValue2->precision(), 3);
    }
    QGuiApplication::clipboard()->setText(QStringLiteral(" 7\n"));
    spinner->selectAll();
    QTest::keyClick(spinner, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(spinner->text(), QStringLiteral("7"));
    QCOMPARE(int(form_->UserPrefs.PrefValue2Precision), 7);
    QCOMPARE(controls().edValue2->precision(), 7);
}

void TestFrmMain::downButtonOfTheOtherFieldFocusesFirstThenSteps() {
    selectUnits(UnitVrms, UnitVpp);
    typeInto(controls().edValue1, D("1"));
    QCOMPARE(controls().edValue2->text(), D("2.8284"));

    // The lower half of the 15-pixel buttons at the right edge of side 2.
    RealSpinEdit* field = controls().edValue2;
    ClickAt(field, QPoint(field->width() - 7, field->height() * 3 / 4));
    QVERIFY(field->hasFocus());
    QCOMPARE(Tag(field), 1);
    // Entered first (2,8284 became the source), then stepped down to 1,8284.
    QCOMPARE(field->text(), D("1.8284"));
    QCOMPARE(controls().edValue1->text(), D("0.6464"));
    QCOMPARE(controls().VrArrow1->direction(), ArrowIndicator::pdLeft);
}

void TestFrmMain::unitChosenWithMouseAndKeyboard() {
    typeInto(controls().edValue1, D("1"));
    selectUnits(UnitVrms, UnitDbv);
    QCOMPARE(controls().lblUnit2->text(), QStringLiteral("dBV (réf. 1 V)"));
    QCOMPARE(controls().edValue2->text(), D("0.0000"));
    QCOMPARE(int(form_->UserPrefs.PrefValue2Index), int(UnitDbv));
    // The list has the focus now: Up picks dBu.
    QVERIFY(controls().lstUnits2->hasFocus());
    QTest::keyClick(controls().lstUnits2, Qt::Key_Up);
    QCOMPARE(controls().lstUnits2->itemIndex(), int(UnitDbu));
    QCOMPARE(controls().lblUnit2->text(), QStringLiteral("dBu (réf. 775 mV)"));
    QCOMPARE(controls().edValue2->text(), D("2.2185"));
    QCOMPARE(int(form_->UserPrefs.PrefValue2Index), int(UnitDbu));
    // The source side stays the left one.
    QCOMPARE(Tag(controls().edValue1), 1);
    // A unit chosen on the source side changes how the source number is read.
    QTest::keyClick(controls().lstUnits2, Qt::Key_Backtab);
    QVERIFY(controls().lstUnits1->hasFocus());
    QTest::keyClick(controls().lstUnits1, Qt::Key_Down);
    QCOMPARE(controls().lstUnits1->itemIndex(), int(UnitVpp));
    QCOMPARE(controls().lblUnit1->text(), QStringLiteral("Vcac (Vpp)"));
    QCOMPARE(controls().edValue2->text(), D("-6.8124"));
}

void TestFrmMain::theUserCannotEmptyAUnitList() {
    selectUnits(UnitVrms, UnitVpp);
    typeInto(controls().edValue1, D("1"));
    ListBox* list = controls().lstUnits2;
    const QRect row = list->visualItemRect(list->item(UnitVpp));
    const QPoint belowTheRows(row.center().x(), list->viewport()->height() - 3);
    QVERIFY(list->indexAt(belowTheRows) == QModelIndex());

    int clicks = 0;
    connect(list, &ListBox::userSelected, this, [&] { ++clicks; });
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, row.center());
    QCOMPARE(list->itemIndex(), int(UnitVpp));
    QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(list->itemIndex(), int(UnitVpp));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, belowTheRows);
    QCOMPARE(list->itemIndex(), int(UnitVpp));
    QCOMPARE(clicks, 0);
    QCOMPARE(controls().lblUnit2->text(), QStringLiteral("Vcac (Vpp)"));
    QCOMPARE(controls().edValue2->text(), D("2.8284"));

    // Moving the selection still raises the click.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->itemIndex(), int(UnitVpp) + 1);
    QCOMPARE(clicks, 1);
}

void TestFrmMain::selectionOutsideTheCatalogueShowsNoShortName_data() {
    QTest::addColumn<int>("index");
    QTest::newRow("no selection") << -1;
    QTest::newRow("beyond the last unit") << 25;
}

void TestFrmMain::selectionOutsideTheCatalogueShowsNoShortName() {
    QFETCH(int, index);
    typeInto(controls().edValue1, D("1"));
    controls().lstUnits1->setItemIndex(index);
    form_->lstUnits1Click(controls().lstUnits1);
    QCOMPARE(controls().lstUnits1->itemIndex(), -1);
    QCOMPARE(controls().lblUnit1->text(), QString());
    QCOMPARE(int(form_->UserPrefs.PrefValue1Index), 255);
    // Nothing to convert from: not converted.
    QCOMPARE(controls().edValue2->text(), NoNumber);
    QCOMPARE(controls().edValue2->labelCaption(), NotConverted);
    QCOMPARE(controls().edValue2->labelColor(), Silver);
}

void TestFrmMain::tabOrder() {
    const QList<QWidget*> order = {controls().edValue1,
                                   controls().edValue2,
                                   controls().lstUnits1,
                                   controls().lstUnits2,
                                   controls().seEdValue1Precision,
                                   controls().seEdValue2Precision,
                                   controls().edValue1};
    QVERIFY(controls().edValue1->hasFocus());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    for (QWidget* passive : std::initializer_list<QWidget*>{
             controls().AdvTabSet1, controls().VrArrow1, controls().VrArrow2, controls().lblUnit1,
             controls().Label1}) {
        QCOMPARE(passive->focusPolicy(), Qt::NoFocus);
    }
    // Clicking the tab strip changes nothing.
    const QString before = controls().edValue2->text();
    QTest::mouseClick(controls().AdvTabSet1, Qt::LeftButton, Qt::NoModifier, QPoint(30, 10));
    QVERIFY(controls().edValue1->hasFocus());
    QCOMPARE(controls().edValue2->text(), before);
    QCOMPARE(controls().AdvTabSet1->tabIndex(), 0);
}

void TestFrmMain::localeChangeTakesEffectOnTheNextWrite() {
    const char32_t system = platform::NumberFormatFromLocale(QLocale::system()).DecimalSeparator;
    const char32_t other = system == U',' ? U'.' : U',';
    numtext::NumberFormat format;
    format.DecimalSeparator = other;
    format.ThousandSeparator = system;
    form_->SetNumberFormat(format);
    selectUnits(UnitVrms, UnitVpp);
    typeInto(controls().edValue1, QStringLiteral("1"));
    QCOMPARE(controls().edValue2->text(),
             QStringLiteral("2") + QChar(static_cast<char16_t>(other)) + QStringLiteral("8284"));

    // The system announces changed settings: the next write uses the user's own again.
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(form_->NumberFormat().DecimalSeparator, system);
    QTest::keyClicks(controls().edValue1, QStringLiteral("0"));
    QCOMPARE(controls().edValue2->text(),
             QStringLiteral("28") + QChar(static_cast<char16_t>(system)) + QStringLiteral("2843"));
}

void TestFrmMain::closeWindowCloses() {
    QVERIFY(form_->CloseWindow());
    QVERIFY(!form_->isVisible());
}

VOLTARIS_GUI_TEST_MAIN(TestFrmMain)
#include "frmMain_test.moc"
