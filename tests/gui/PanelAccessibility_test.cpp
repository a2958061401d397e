// SPDX-License-Identifier: MIT
// Tests of what assistive tools read of the main window: names, roles, values and label relations
// of its controls, and the events that tell them of a conversion written into the other side.
#include "gui/frmMain.h"
#include "platform/controls/ArrowIndicator.h"
#include "platform/controls/IntSpinEdit.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/RealSpinEdit.h"
#include "platform/controls/SpinButtons.h"
#include "platform/controls/TabStrip.h"
#include "support/GuiTestFixture.h"
#include "support/MainWindowControls.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QtTest/qtestaccessible.h>

#include <memory>
#include <tuple>

namespace {

// The window's surroundings: its program folder is the test's own.
TfmMainServices ServicesIn(const guitest::ProgramFolder& folder) {
    TfmMainServices services;
    services.exeName = folder.ExeName();
    return services;
}

QAccessibleInterface* Interface(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (iface == nullptr) {
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    }
    return iface;
}

QString Name(QObject* object) {
    return Interface(object)->text(QAccessible::Name);
}

// Whether an event of one of `types` about `object` was sent since the list was last cleared.
// Qt hands events out only while an assistive technology listens (on the desktop's accessibility
// bus); offscreen nobody does, and only the names and roles can be checked.
bool Announced(QObject* object, std::initializer_list<QAccessible::Event> types) {
    if (!QAccessible::isActive()) {
        return true;
    }
    for (const QAccessibleEvent* event : QTestAccessibility::events()) {
        if (event->object() == object &&
            std::find(types.begin(), types.end(), event->type()) != types.end()) {
            return true;
        }
    }
    return false;
}

const QString VrmsShort = QStringLiteral("Veff (Vrms)");
const QString DbuShort = QStringLiteral("dBu (réf. 775 mV)");

// Qt's collector copies every event it receives and its clearEvents() forgets the copies without
// deleting them; the test deletes them itself, so that the sanitizer build sees no leak.
void ClearEvents() {
    qDeleteAll(QTestAccessibility::events());
    QTestAccessibility::clearEvents();
}

} // namespace

// `text` with its commas as the window's decimal separator, which follows the system's settings.
QString Decimal(const TfmMain& form, QString text) {
    return text.replace(
        QLatin1Char(','),
        QChar(char16_t(
            guitest::MainWindowControls(&form).edValue1->numberFormat().DecimalSeparator)));
}

class TestPanelAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void namesRolesDescriptions_data();
    void namesRolesDescriptions();
    void valuesAreTheTextsShown();
    void spinBoxValuesReadAndSet();
    void fieldTextIsReadAndEdited();
    void captionsLabelTheirControls();
    void tabStripListsItsTab();
    void conversionIsAnnouncedOnTheOtherSide();
    void enteringTheOtherSideTurnsTheArrows();
    void unitLabelsNameTheirUnit();
    void spinButtonsArePressable();

private:
    QWidget* control(const QString& name) const;
    std::unique_ptr<guitest::ProgramFolder> folder_;
    std::unique_ptr<TfmMain> form_;
    // The window's controls, found by their names.
    guitest::MainWindowControls controls() const {
        return guitest::MainWindowControls(form_.get());
    }
};

void TestPanelAccessibility::initTestCase() {
    // As when a screen reader listens: the controls send their events, which the test collects.
    QTestAccessibility::initialize();
    QAccessible::setActive(true);
}

void TestPanelAccessibility::init() {
    folder_ = std::make_unique<guitest::ProgramFolder>();
    form_ = std::make_unique<TfmMain>(ServicesIn(*folder_));
    form_->show();
    form_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    QCoreApplication::processEvents();
    ClearEvents();
}

void TestPanelAccessibility::cleanup() {
    form_.reset();
    folder_.reset();
    QCOMPARE(guitest::TakeReports(), QStringList());
    ClearEvents();
}

QWidget* TestPanelAccessibility::control(const QString& name) const {
    auto* widget = form_->findChild<QWidget*>(name);
    if (widget == nullptr) {
        qFatal("no control %s", qPrintable(name));
    }
    return widget;
}

void TestPanelAccessibility::namesRolesDescriptions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // The window opens with 0 V RMS on the left, converted into V RMS on the right.
    QTest::newRow("left value field")
        << "edValue1" << int(QAccessible::SpinBox)
        << QStringLiteral("Valeur à convertir, ") + VrmsShort << "Valeur du côté gauche";
    QTest::newRow("right value field")
        << "edValue2" << int(QAccessible::SpinBox)
        << QStringLiteral("Valeur convertie (sans erreur), ") + VrmsShort << "Valeur du côté droit";
    QTest::newRow("left unit list") << "lstUnits1" << int(QAccessible::List) << "Unité, côté gauche"
                                    << "";
    QTest::newRow("right unit list") << "lstUnits2" << int(QAccessible::List) << "Unité, côté droit"
                                     << "";
    QTest::newRow("left decimals") << "seEdValue1Precision" << int(QAccessible::SpinBox)
                                   << "Précision (nombre de décimales), côté gauche"
                                   << "";
    QTest::newRow("right decimals") << "seEdValue2Precision" << int(QAccessible::SpinBox)
                                    << "Précision (nombre de décimales), côté droit"
                                    << "";
    QTest::newRow("upper arrow") << "VrArrow1" << int(QAccessible::Graphic)
                                 << "conversion de gauche à droite"
                                 << "conversion sans erreur";
    QTest::newRow("lower arrow") << "VrArrow2" << int(QAccessible::Graphic)
                                 << "conversion de gauche à droite"
                                 << "conversion sans erreur";
    QTest::newRow("tab strip") << "AdvTabSet1" << int(QAccessible::PageTabList)
                               << "Catégories d'unités"
                               << "";
    // A label's name is all a screen reader reads of it: it holds the unit shown.
    QTest::newRow("left unit shown")
        << "lblUnit1" << int(QAccessible::StaticText)
        << QStringLiteral("Unité choisie, côté gauche : ") + VrmsShort << "";
    QTest::newRow("right unit shown")
        << "lblUnit2" << int(QAccessible::StaticText)
        << QStringLiteral("Unité choisie, côté droit : ") + VrmsShort << "";
}

void TestPanelAccessibility::namesRolesDescriptions() {
    QFETCH(QString, control);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QAccessibleInterface* iface = Interface(this->control(control));
    QCOMPARE(int(iface->role()), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QVERIFY(!iface->state().invisible);
}

void TestPanelAccessibility::valuesAreTheTextsShown() {
    for (QWidget* field : {static_cast<QWidget*>(controls().edValue1),
                           static_cast<QWidget*>(controls().seEdValue2Precision)}) {
        QAccessibleInterface* iface = Interface(field);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text != nullptr);
        const QString shown = field->property("text").toString();
        QVERIFY(!shown.isEmpty());
        QCOMPARE(text->text(0, text->characterCount()), shown);
        QCOMPARE(iface->text(QAccessible::Value), shown);
    }
    // A list's value is its selected unit.
    QAccessibleInterface* list = Interface(controls().lstUnits2);
    QAccessibleInterface* first = list->child(0);
    QVERIFY(first != nullptr);
    QCOMPARE(first->text(QAccessible::Name), QStringLiteral("Tension efficace (Veff / Vrms)"));
    QVERIFY(first->state().selected);
    QVERIFY(!list->child(1)->state().selected);
}

// The fields are spin boxes whose number a tool reads with its bounds and step, and sets as a
// click on a spin button would: the field becomes the side converted from, then takes the number.
void TestPanelAccessibility::spinBoxValuesReadAndSet() {
    QAccessibleValueInterface* right = Interface(controls().edValue2)->valueInterface();
    QVERIFY(right != nullptr);
    controls().edValue1->writeText(Decimal(*form_, QStringLiteral("2,5")));
    QCOMPARE(right->currentValue().toDouble(), 2.5);
    QCOMPARE(right->minimumStepSize().toDouble(), 1.0);
    QVERIFY(right->minimumValue().toDouble() < -1e300 && right->maximumValue().toDouble() > 1e300);

    controls().lstUnits2->setFocus();
    controls().lstUnits2->setCurrentRow(5); // dBu
    // A tool may act while another window is the active one: the field still takes the focus at
    // once, as a click would give it.
    QWidget other;
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!form_->isActiveWindow());
    right->setCurrentValue(0.0);
    QTRY_VERIFY(controls().edValue2->hasFocus());
    QCOMPARE(form_->Panel.source, uConvPanel::Side::Two);
    QCOMPARE(controls().edValue2->floatValue(), 0.0);
    // 0 dBu is 0.7746 V RMS on the left, written at its four decimals.
    QCOMPARE(controls().edValue1->text(), Decimal(*form_, QStringLiteral("0,7746")));
    // A value that is no number is not taken.
    right->setCurrentValue(QStringLiteral("abc"));
    QCOMPARE(controls().edValue2->floatValue(), 0.0);

    QAccessibleValueInterface* decimals =
        Interface(controls().seEdValue1Precision)->valueInterface();
    QVERIFY(decimals != nullptr);
    QCOMPARE(decimals->currentValue().toInt(), controls().seEdValue1Precision->value());
    QCOMPARE(decimals->minimumValue().toInt(), controls().seEdValue1Precision->minValue());
    QCOMPARE(decimals->maximumValue().toInt(), controls().seEdValue1Precision->maxValue());
    // Kept within the range, and the field's own handler re-formats the side it sets.
    decimals->setCurrentValue(99);
    QCOMPARE(controls().seEdValue1Precision->value(), controls().seEdValue1Precision->maxValue());
    decimals->setCurrentValue(2);
    QCOMPARE(controls().seEdValue1Precision->text(), QStringLiteral("2"));
    QCOMPARE(controls().edValue1->text(), Decimal(*form_, QStringLiteral("0,77")));
}

// The text part: selection, caret, characters placed left to right inside the field, edits.
void TestPanelAccessibility::fieldTextIsReadAndEdited() {
    controls().edValue1->setFocus();
    QTRY_VERIFY(controls().edValue1->hasFocus());
    controls().edValue1->writeText(Decimal(*form_, QStringLiteral("12,5")));
    QAccessibleInterface* iface = Interface(controls().edValue1);
    QAccessibleTextInterface* text = iface->textInterface();
    QVERIFY(text != nullptr);
    QCOMPARE(text->characterCount(), 4);
    QCOMPARE(text->text(1, 3), Decimal(*form_, QStringLiteral("2,")));

    text->setSelection(0, 1, 3);
    QCOMPARE(controls().edValue1->selectedText(), Decimal(*form_, QStringLiteral("2,")));
    QCOMPARE(text->selectionCount(), 1);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 3);
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setCursorPosition(2);
    QCOMPARE(controls().edValue1->cursorPosition(), 2);
    QCOMPARE(text->cursorPosition(), 2);

    const QRect field(controls().edValue1->mapToGlobal(QPoint(0, 0)), controls().edValue1->size());
    QRect previous;
    for (int offset = 0; offset < 4; ++offset) {
        const QRect character = text->characterRect(offset);
        QVERIFY2(field.contains(character), qPrintable(QString::number(offset)));
        QVERIFY(previous.isNull() || character.left() >= previous.right());
        QCOMPARE(text->offsetAtPoint(character.center()), offset);
        previous = character;
    }
    QVERIFY(text->characterRect(4).isNull());

    QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
    QVERIFY(editable != nullptr);
    QVERIFY(iface->state().editable);
    editable->replaceText(0, 2, QStringLiteral("3"));
    QCOMPARE(controls().edValue1->text(), Decimal(*form_, QStringLiteral("3,5")));
    editable->deleteText(1, 3);
    QCOMPARE(controls().edValue1->text(), QStringLiteral("3"));
    editable->insertText(1, QStringLiteral("0"));
    QCOMPARE(controls().edValue1->text(), QStringLiteral("30"));
    QCOMPARE(controls().edValue2->text(), Decimal(*form_, QStringLiteral("30,0000")));
}

void TestPanelAccessibility::captionsLabelTheirControls() {
    const struct {
        QWidget* control;
        QLabel* label;
    } pairs[] = {
        {controls().edValue1, controls().edValue1->captionLabel()},
        {controls().edValue2, controls().edValue2->captionLabel()},
        {controls().seEdValue1Precision, controls().Label1},
        {controls().seEdValue2Precision, controls().Label2},
    };
    for (const auto& pair : pairs) {
        QAccessibleInterface* label = Interface(pair.label);
        bool found = false;
        for (const auto& [other, relation] :
             Interface(pair.control)->relations(QAccessible::Label)) {
            found = found || (other == label && relation == QAccessible::Label);
        }
        QVERIFY2(found, qPrintable(pair.control->objectName()));
    }
}

void TestPanelAccessibility::tabStripListsItsTab() {
    QAccessibleInterface* strip = Interface(controls().AdvTabSet1);
    QCOMPARE(strip->childCount(), 1);
    QAccessibleInterface* tab = strip->child(0);
    QVERIFY(tab != nullptr);
    QCOMPARE(tab, strip->child(0));
    QCOMPARE(tab->role(), QAccessible::PageTab);
    QCOMPARE(tab->text(QAccessible::Name), QStringLiteral("Electrique"));
    QVERIFY(tab->state().selected);
    QCOMPARE(tab->parent(), strip);
    QCOMPARE(strip->indexOfChild(tab), 0);
    QCOMPARE(strip->childAt(tab->rect().center().x(), tab->rect().center().y()), tab);
}

void TestPanelAccessibility::conversionIsAnnouncedOnTheOtherSide() {
    // Where the run asks for it, the window is read by a listening accessibility bus: the events
    // are checked for real.
    if (qEnvironmentVariableIsSet("VOLTARIS_TEST_ACCESSIBILITY_BUS")) {
        QVERIFY(QAccessible::isActive());
    }
    controls().lstUnits2->setFocus();
    controls().lstUnits2->setCurrentRow(5);
    QTRY_COMPARE(Name(controls().edValue2),
                 QStringLiteral("Valeur convertie (sans erreur), ") + DbuShort);

    // 0 V RMS has no level in dBu: the right side shows "-.--" under its error caption, and both
    // its text and its name are announced.
    ClearEvents();
    controls().edValue1->setFocus();
    controls().edValue1->selectAll();
    QTest::keyClick(controls().edValue1, Qt::Key_0);
    QCOMPARE(controls().edValue2->text(), QStringLiteral("-.--"));
    QTRY_COMPARE(Name(controls().edValue2),
                 QStringLiteral("Valeur convertie (avec erreur), ") + DbuShort);
    QCOMPARE(Interface(controls().edValue2)->text(QAccessible::Value), QStringLiteral("-.--"));
    QVERIFY(Announced(controls().edValue2, {QAccessible::TextUpdated, QAccessible::TextInserted,
                                            QAccessible::TextRemoved, QAccessible::ValueChanged}));
    QVERIFY(Announced(controls().edValue2, {QAccessible::NameChanged}));
    QCOMPARE(Interface(controls().VrArrow1)->text(QAccessible::Description),
             QStringLiteral("conversion avec erreur"));
    QVERIFY(Announced(controls().VrArrow1, {QAccessible::DescriptionChanged}));
    // The source's own name did not change, so nothing was said about it.
    QVERIFY(!QAccessible::isActive() ||
            !Announced(controls().edValue1, {QAccessible::NameChanged}));

    // Typing 1 writes a number again, under the caption without error.
    ClearEvents();
    QTest::keyClick(controls().edValue1, Qt::Key_Backspace);
    QTest::keyClick(controls().edValue1, Qt::Key_1);
    QVERIFY(controls().edValue2->text().startsWith(QStringLiteral("2")));
    QTRY_COMPARE(Name(controls().edValue2),
                 QStringLiteral("Valeur convertie (sans erreur), ") + DbuShort);
    QCOMPARE(Interface(controls().edValue2)->text(QAccessible::Value), controls().edValue2->text());
    QVERIFY(Announced(controls().edValue2, {QAccessible::NameChanged}));
    QCOMPARE(Interface(controls().VrArrow2)->text(QAccessible::Description),
             QStringLiteral("conversion sans erreur"));
}

void TestPanelAccessibility::enteringTheOtherSideTurnsTheArrows() {
    QTest::keyClick(controls().edValue1, Qt::Key_Tab);
    QTRY_VERIFY(controls().edValue2->hasFocus());
    QTRY_COMPARE(Name(controls().VrArrow1), QStringLiteral("conversion de droite à gauche"));
    QCOMPARE(Name(controls().VrArrow2), QStringLiteral("conversion de droite à gauche"));
    QVERIFY(Announced(controls().VrArrow1, {QAccessible::NameChanged}));
    QCOMPARE(Name(controls().edValue2), QStringLiteral("Valeur à convertir, ") + VrmsShort);
    QCOMPARE(Name(controls().edValue1),
             QStringLiteral("Valeur convertie (sans erreur), ") + VrmsShort);
}

// Choosing a unit renames the label under the field to the unit it now shows, and tells assistive
// tools so; the name always holds the label's visible text.
void TestPanelAccessibility::unitLabelsNameTheirUnit() {
    if (qEnvironmentVariableIsSet("VOLTARIS_TEST_ACCESSIBILITY_BUS")) {
        QVERIFY(QAccessible::isActive());
    }
    for (const auto& [list, label, side] :
         {std::tuple{controls().lstUnits2, controls().lblUnit2, QStringLiteral("côté droit")},
          std::tuple{controls().lstUnits1, controls().lblUnit1, QStringLiteral("côté gauche")}}) {
        ClearEvents();
        list->setFocus();
        QTest::keyClick(list, Qt::Key_End); // the last unit, the gain
        QCOMPARE(label->text(), QStringLiteral("Gain (rapport)"));
        QTRY_COMPARE(Name(label), QStringLiteral("Unité choisie, %1 : Gain (rapport)").arg(side));
        QVERIFY(Name(label).contains(label->text()));
        QVERIFY(Announced(label, {QAccessible::NameChanged}));

        ClearEvents();
        QTest::keyClick(list, Qt::Key_Home);
        QTRY_COMPARE(Name(label), QStringLiteral("Unité choisie, %1 : ").arg(side) + VrmsShort);
        QVERIFY(Announced(label, {QAccessible::NameChanged}));
    }
}

// The spin buttons are two buttons named by what they do; pressing one through the accessibility
// interface does what a click does: the field becomes the source, then steps.
void TestPanelAccessibility::spinButtonsArePressable() {
    auto* buttons = controls().edValue2->findChild<platform::SpinButtons*>();
    QVERIFY(buttons != nullptr);
    QAccessibleInterface* pair = Interface(buttons);
    QCOMPARE(pair->role(), QAccessible::Grouping);
    QCOMPARE(pair->childCount(), 2);
    QAccessibleInterface* up = pair->child(0);
    QAccessibleInterface* down = pair->child(1);
    QCOMPARE(up->role(), QAccessible::Button);
    QCOMPARE(up->text(QAccessible::Name), QStringLiteral("Augmenter"));
    QCOMPARE(down->text(QAccessible::Name), QStringLiteral("Diminuer"));
    QCOMPARE(pair->indexOfChild(down), 1);
    QCOMPARE(down->parent(), pair);
    QCOMPARE(pair->childAt(down->rect().center().x(), down->rect().center().y()), down);

    const double before = controls().edValue2->floatValue();
    QVERIFY(down->actionInterface() != nullptr);
    down->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTRY_VERIFY(controls().edValue2->hasFocus());
    QCOMPARE(form_->Panel.source, uConvPanel::Side::Two);
    QCOMPARE(controls().edValue2->floatValue(), before - 1.0);
}

VOLTARIS_GUI_TEST_MAIN(TestPanelAccessibility)
#include "PanelAccessibility_test.moc"
