// SPDX-License-Identifier: MIT
// Tests of the real-number spin field: the key filter, reading and writing the number, the change
// event, the focus look and its order, stepping, the spin buttons, and the caption above the field.
#include "platform/controls/RealSpinEdit.h"

#include "support/GuiTestFixture.h"

#include "engine/numtext.h"
#include "platform/controls/SpinButtons.h"
#include "platform/system/RegionalSettings.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Black and aqua are the field's colours at rest, blue and yellow those with the focus. Red is
// neither, so a test that writes it can tell its own colour from both looks.
const QColor black(0, 0, 0);
const QColor blue(0, 0, 255);
const QColor yellow(255, 255, 0);
const QColor aqua(0, 255, 255);
const QColor red(255, 0, 0);

// Both parameters have the same type, so swapping them compiles without a word: the decimal
// separator comes first, the grouping second. The fixed "/" and ":" are what the date and time
// rows of keyFilter type.
numtext::NumberFormat Format(char32_t decimal, char32_t thousand) {
    numtext::NumberFormat format;
    format.DecimalSeparator = decimal;
    format.ThousandSeparator = thousand;
    format.DateSeparator = U'/';
    format.TimeSeparator = U':';
    return format;
}

// Two value fields side by side in an active window, as the panel has them, with a log of their
// events.
struct Panel {
    // Builds the window and connects the log before showing it, so that an early entry or change
    // would be recorded too. Tests that write a text as part of their set-up clear the log
    // afterwards.
    explicit Panel(const numtext::NumberFormat& format = Format(U',', U'.')) {
        window.resize(600, 200);
        // Takes the focus when the window opens, so that no field is entered before a test says.
        start = new QLineEdit(&window);
        start->setGeometry(17, 150, 100, 20);
        // Qt's tab chain follows the order of creation: start, first, second. The tests that press
        // Tab count on that order.
        first = new platform::RealSpinEdit(&window, format);
        first->setGeometry(17, 64, 233, 41);
        first->setObjectName(QStringLiteral("first"));
        second = new platform::RealSpinEdit(&window, format);
        second->setGeometry(304, 64, 233, 41);
        second->setObjectName(QStringLiteral("second"));
        for (auto* field : {first, second}) {
            // An entry reads like "first change 1,5000" or "second enter". Both kinds and both
            // fields share one list, so a test can check the order of events across the two
            // fields.
            QObject::connect(field, &QLineEdit::textChanged, &window, [this, field] {
                log << field->objectName() + QStringLiteral(" change ") + field->text();
            });
            QObject::connect(field, &platform::RealSpinEdit::entered, &window, [this, field] {
                log << field->objectName() + QStringLiteral(" enter");
            });
        }
        window.show();
        // A widget has the focus only while its window is active, so the focus tests need this and
        // the wait after it.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // The window owns the three line edits through Qt's parent link, and the pointers below do
    // not. A test that deletes a field or gives it another parent has to deal with its pointer as
    // well.
    QWidget window;
    QLineEdit* start = nullptr;
    platform::RealSpinEdit* first = nullptr;
    platform::RealSpinEdit* second = nullptr;
    QStringList log;
};

// The buttons are a child widget of the field; without such a child the result is null.
platform::SpinButtons* ButtonsOf(platform::RealSpinEdit* field) {
    return field->findChild<platform::SpinButtons*>();
}

// The point is in the buttons' own coordinates, which is what the mouse helpers expect when they
// are given the buttons as the target.
QPoint Centre(const platform::SpinButtons* buttons, platform::SpinButtons::Button button) {
    return buttons->buttonRect(button).center();
}

// The first and last columns, within the field's frame and left of `textEnd`, where anything but
// the black background is drawn (-1 for none).
std::pair<int, int> InkColumns(const QImage& grabbed, int textEnd) {
    // RGB32 has no transparency, so a background pixel compares equal to opaque black.
    const QImage image = grabbed.convertToFormat(QImage::Format_RGB32);
    int first = -1;
    int last = -1;
    // The outermost rows are left out. In a field 41 px high this also skips row 40, where the
    // bottom line is drawn in blue and would count as ink in every column.
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = 1; x < textEnd; ++x) {
            if (image.pixelColor(x, y) != black) {
                // The scan goes row by row, so a later row may start further left. Ink at columns
                // 5, 3 and 9 in turn gives first 5, then 3, and last 9.
                first = first < 0 ? x : std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

} // namespace

// Qt Test calls the slots in the order they are declared, and a slot ending in _data fills the
// table for the test of the same name, which then runs once per row.
class TestRealSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void keyFilter_data();
    void keyFilter();
    void modifiedKeys_data();
    void modifiedKeys();
    void paste_data();
    void paste();
    void pasteFromTheMenuAndByDrop();
    void keypadDecimalKey_data();
    void keypadDecimalKey();
    void readNumber_data();
    void readNumber();
    void writeNumber_data();
    void writeNumber();
    void writeRaisesChangeBeforeReturning();
    void detachedHandlerRunsNothing();
    void precisionReformats();
    void focusLookInAndOut();
    void enterRunsBeforeFocusColours();
    void coloursWrittenWhileFocusedShow();
    void leavingReformatsBeforeNextEnter();
    void leavingKeepsEmptyText();
    void entrySelectsTheWholeText();
    void anotherWindowDoesNotLeaveTheField();
    void keysAndWheelStep();
    void spinButtonClickStepsOnRelease();
    void spinButtonTakesTheFocusFirst();
    void spinButtonHoldRepeats();
    void spinButtonHoldRepeatsOnItsTimer();
    void spinButtonReleasedOffDoesNotStep();
    void captionSitsAboveTheField();
    void captionFollowsTheField();
    void captionGoesWithTheField();
    void captionTakesNoFocusNorClick();
    void fieldLook();
    void wideTextShownWhole_data();
    void wideTextShownWhole();
    void focusedFieldScrollsAsBefore();

private:
    // The format of the fields a test makes: a comma, unless the test says otherwise.
    numtext::NumberFormat format_;
};

// Runs before each test and before each row of a table. Tests such as paste and writeNumber
// overwrite the format, and without this their last row would decide the format of the tests that
// follow.
void TestRealSpinEdit::init() {
    format_ = Format(U',', U'.');
}

void TestRealSpinEdit::cleanup() {}

// Column names and types must match the QFETCH calls of keyFilter. The rows tell three outcomes
// apart: a key that changes the text, one swallowed in silence, and one refused with a beep.
void TestRealSpinEdit::keyFilter_data() {
    QTest::addColumn<QString>("separators"); // decimal then grouping
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: the whole text selected
    QTest::addColumn<int>("precision");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret"); // -1: not checked
    QTest::addColumn<bool>("beeps");

    // clang-format off
    QTest::newRow("digit") << ",." << "12" << 2 << 4 << QChar('3') << "123" << 3 << false;
    // The selection is what the key replaces, so the 7 stands alone instead of following the 12.
    QTest::newRow("digit replaces all") << ",." << "12" << -1 << 4 << QChar('7') << "7" << 1 << false;
    QTest::newRow("separator once") << ",." << "12" << 2 << 4 << QChar(',') << "12," << 3 << false;
    // A second separator is swallowed without a beep: it is a legal character, just not here.
    // Letters are the ones that beep.
    QTest::newRow("second separator") << ",." << "1,5" << 3 << 4 << QChar(',') << "1,5" << 3 << false;
    QTest::newRow("separator at precision 0") << ",." << "12" << 2 << 0 << QChar(',') << "12" << 2 << false;
    // With everything selected, the old separator goes with the selection, so the new one is the
    // first again and is accepted.
    QTest::newRow("separator over all") << ",." << "1,5" << -1 << 4 << QChar(',') << "," << 1 << false;
    // Precision 0 swallows a separator typed into the text, as two rows above, but not one that
    // replaces the whole of it.
    QTest::newRow("separator over all, precision 0") << ",." << "15" << -1 << 0 << QChar(',') << "," << 1 << false;
    // The grouping key stands for the decimal separator, so "12" and a point give "12," and not
    // "12.".
    QTest::newRow("grouping means separator") << ",." << "12" << 2 << 4 << QChar('.') << "12," << 3 << false;
    // The key is turned into a comma first and then meets the same rule as a second comma.
    QTest::newRow("grouping after separator") << ",." << "1,2" << 3 << 4 << QChar('.') << "1,2" << 3 << false;
    QTest::newRow("point separator") << ".," << "12" << 2 << 4 << QChar('.') << "12." << 3 << false;
    QTest::newRow("comma grouping means point") << ".," << "12" << 1 << 4 << QChar(',') << "1.2" << 2 << false;
    QTest::newRow("second point") << ".," << "1.5" << 1 << 4 << QChar('.') << "1.5" << 1 << false;
    QTest::newRow("comma as second point") << ".," << "1.5" << 3 << 4 << QChar(',') << "1.5" << 3 << false;
    QTest::newRow("date separator") << ",." << "12" << 2 << 4 << QChar('/') << "12" << 2 << false;
    QTest::newRow("time separator") << ",." << "12" << 2 << 4 << QChar(':') << "12" << 2 << false;
    // Four digits already follow the separator at precision 4, so a fifth is dropped in silence
    // wherever the caret stands among them. Before the separator digits are still welcome: at
    // caret 1, "1,2345" becomes "16,2345".
    QTest::newRow("decimals full") << ",." << "1,2345" << 6 << 4 << QChar('6') << "1,2345" << 6 << false;
    QTest::newRow("decimals full, caret inside") << ",." << "1,2345" << 3 << 4 << QChar('6') << "1,2345" << 3 << false;
    QTest::newRow("decimals full, caret before") << ",." << "1,2345" << 1 << 4 << QChar('6') << "16,2345" << 2 << false;
    QTest::newRow("decimals not full") << ",." << "1,234" << 5 << 4 << QChar('5') << "1,2345" << 6 << false;
    // Replacing the whole text frees the decimals, so the full count no longer blocks the digit.
    QTest::newRow("decimals full, all selected") << ",." << "1,2345" << -1 << 4 << QChar('6') << "6" << 1 << false;
    // Minus toggles the sign at the front wherever the caret is, and the caret stays beside the
    // same digit: from 2 to 3 when the sign appears, from 3 to 2 when it goes.
    QTest::newRow("minus adds") << ",." << "12,5" << 2 << 4 << QChar('-') << "-12,5" << 3 << false;
    QTest::newRow("minus removes") << ",." << "-12,5" << 3 << 4 << QChar('-') << "12,5" << 2 << false;
    // The caret already stands before the sign and cannot move further left, so it stays at 0.
    QTest::newRow("minus at the start") << ",." << "-12" << 0 << 4 << QChar('-') << "12" << 0 << false;
    QTest::newRow("minus on empty") << ",." << "" << 0 << 4 << QChar('-') << "-" << 1 << false;
    // Plus is swallowed like the date and time separators, with no beep.
    QTest::newRow("plus") << ",." << "12" << 2 << 4 << QChar('+') << "12" << 2 << false;
    QTest::newRow("letter") << ",." << "12" << 2 << 4 << QChar('a') << "12" << 2 << true;
    // An exponent cannot be typed, although readNumber and paste show that a text holding one is
    // read and accepted.
    QTest::newRow("exponent") << ",." << "12" << 2 << 4 << QChar('E') << "12" << 2 << true;
    QTest::newRow("space") << ",." << "12" << 2 << 4 << QChar(' ') << "12" << 2 << true;
    QTest::newRow("star") << ",." << "12" << 2 << 4 << QChar('*') << "12" << 2 << true;
    // clang-format on
}

void TestRealSpinEdit::keyFilter() {
    QFETCH(QString, separators);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(int, precision);
    QFETCH(QChar, key);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);
    QFETCH(bool, beeps);

    // Position 0 is the decimal separator and position 1 the grouping, so a row's string needs
    // both characters.
    format_ = Format(separators.at(0).unicode(), separators.at(1).unicode());
    platform::RealSpinEdit field(nullptr, format_);
    // The precision comes before the text because changing it rewrites the text already there, as
    // precisionReformats shows.
    field.setPrecision(precision);
    field.writeText(text);
    if (caret < 0) {
        field.selectAll();
    } else {
        field.setCursorPosition(caret);
    }
    int changes = 0;
    // Connected after the set-up, so the writes above are not counted.
    QObject::connect(&field, &QLineEdit::textChanged, [&] { ++changes; });
    const QSignalSpy refused(&field, &platform::SpinLineEdit::keyRefused);

    QTest::keyClick(&field, key.toLatin1());

    QCOMPARE(field.text(), expected);
    if (expectedCaret >= 0) {
        QCOMPARE(field.cursorPosition(), expectedCaret);
    }
    QCOMPARE(refused.count(), beeps ? 1 : 0);
    // An accepted key raises one change even where it replaces a selection, and a key that leaves
    // the text alone raises none.
    QCOMPARE(changes, expected == text ? 0 : 1);
}

// A key held with Alt that reaches the field belongs to no menu; with Ctrl it is an editing
// command; with both (AltGr) it types its character.
void TestRealSpinEdit::modifiedKeys_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("allSelected");
    QTest::addColumn<bool>("beeps");

    // Held as plain integers because the table's column is an int; modifiedKeys turns them back
    // into modifiers.
    const int alt = Qt::AltModifier;
    const int ctrl = Qt::ControlModifier;
    // clang-format off
    QTest::newRow("Alt+letter") << alt << QChar('z') << "12,5" << true << true;
    QTest::newRow("Alt+Shift+letter") << (alt | int(Qt::ShiftModifier)) << QChar('Z') << "12,5" << true << true;
    QTest::newRow("Alt+digit") << alt << QChar('7') << "12,5" << true << true;
    QTest::newRow("Alt+minus") << alt << QChar('-') << "12,5" << true << true;
    QTest::newRow("Alt+separator") << alt << QChar(',') << "12,5" << true << true;
    // The one row whose text does not start selected, so that the selection found afterwards must
    // come from the command.
    QTest::newRow("Ctrl+A selects all") << ctrl << QChar('a') << "12,5" << true << false;
    // Alt and Ctrl together count as typing: the 7 replaces the selected "12,5", and nothing is
    // selected afterwards.
    QTest::newRow("AltGr digit typed") << (alt | ctrl) << QChar('7') << "7" << false << false;
    // The letter passes as typed and then meets the ordinary key filter, which beeps.
    QTest::newRow("AltGr letter refused") << (alt | ctrl) << QChar('e') << "12,5" << true << true;
    // clang-format on
}

void TestRealSpinEdit::modifiedKeys() {
    QFETCH(int, modifiers);
    QFETCH(QChar, key);
    QFETCH(QString, expected);
    QFETCH(bool, allSelected);
    QFETCH(bool, beeps);

    platform::RealSpinEdit field(nullptr, format_);
    field.writeText(QStringLiteral("12,5"));
    field.selectAll();
    // Moving the caret drops the selection, which gives Ctrl+A something to do. In the other rows
    // the selection stays, and a refused key must not lose it.
    if (key == u'a') {
        field.setCursorPosition(1);
    }
    int changes = 0;
    QObject::connect(&field, &QLineEdit::textChanged, [&] { ++changes; });
    const QSignalSpy refused(&field, &platform::SpinLineEdit::keyRefused);

    QTest::keyClick(&field, key.toLatin1(), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(field.text(), expected);
    // After the AltGr digit the selected text is empty while the field holds "7", so the
    // comparison is false, as that row expects.
    QCOMPARE(field.selectedText() == field.text(), allSelected);
    QCOMPARE(refused.count(), beeps ? 1 : 0);
    QCOMPARE(changes, expected == QStringLiteral("12,5") ? 0 : 1);
}

// A pasted number in the regional format is taken without its grouping; any other paste is
// refused whole, as a refused key is: the text stays, the beep sounds, nothing changes. Never a
// text that reads as 0 without an error.
void TestRealSpinEdit::paste_data() {
    // An empty expected text marks a refusal. The rows differ in the separators, in the text and
    // caret before the paste, and in the clipboard's text.
    QTest::addColumn<QString>("separators"); // decimal then grouping
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: the whole text selected
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected"); // empty: refused, the text stays

    // French groups with a narrow no-break space, U+202F. The first rows show that U+00A0 and an
    // ordinary space are taken for it as well.
    const QString fr = QStringLiteral(",\u202F");
    const QString en = QStringLiteral(".,");
    // clang-format off
    QTest::newRow("no-break space grouping") << fr << "0,0000" << -1 << "1\u00A0234,5" << "1234,5";
    // Each grouping character is removed, not just the first.
    QTest::newRow("narrow no-break space grouping") << fr << "0,0000" << -1 << "1\u202F234\u202F567,5" << "1234567,5";
    QTest::newRow("space grouping") << fr << "0,0000" << -1 << "-12 345" << "-12345";
    QTest::newRow("English grouping") << en << "0.0000" << -1 << "1,234.5" << "1234.5";
    QTest::newRow("German grouping") << ",." << "0,0000" << -1 << "1.234,5" << "1234,5";
    // A text with an exponent goes in as it is; it is not rewritten in fixed decimals.
    QTest::newRow("plain number") << fr << "0,0000" << -1 << "2,5E3" << "2,5E3";
    // Blanks and line ends around the number are cut off, so a cell or a line copied with its end
    // can still be pasted.
    QTest::newRow("blanks and a line end around") << fr << "0,0000" << -1 << " 12,5\r\n" << "12,5";
    // Without a selection the text goes in at the caret: "34" between the 1 and the 2 gives
    // "1342".
    QTest::newRow("at the caret") << fr << "12" << 1 << "34" << "1342";
    // The largest double, written with 15 significant digits, rounds up to this text, which lies
    // slightly above the real limit. It must still be accepted, while 1E400 further down is
    // refused.
    QTest::newRow("largest double") << en << "0.0000" << -1 << "1.79769313486232E308" << "1.79769313486232E308";
    // With a comma as decimal separator the point has no meaning here, and the text is refused
    // rather than cut at the point.
    QTest::newRow("English grouping under French") << fr << "0,0000" << -1 << "1,234.5" << "";
    QTest::newRow("French text under English") << en << "0.0000" << -1 << "1 234,5" << "";
    QTest::newRow("hexadecimal") << en << "0.0000" << -1 << "0x10" << "";
    // These characters are digits in Unicode but not 0 to 9, and the field takes them for no
    // number.
    QTest::newRow("Arabic-Indic digits") << en << "0.0000" << -1 << "\u0661\u0662\u0663" << "";
    QTest::newRow("words") << fr << "0,0000" << -1 << "douze" << "";
    QTest::newRow("number and words") << fr << "0,0000" << -1 << "12 V" << "";
    // A grouping comma must be followed by three digits. Dropping it here would turn "1,23" into
    // 123 without any warning.
    QTest::newRow("groups of the wrong size") << en << "0.0000" << -1 << "1,23" << "";
    QTest::newRow("beyond a double") << en << "0.0000" << -1 << "1E400" << "";
    // "2,5" is a good number by itself, but at the end of "1,5" it would make "1,52,5". What
    // counts is the text that would result, not the clipboard alone.
    QTest::newRow("a second separator in the field") << fr << "1,5" << 3 << "2,5" << "";
    // An empty clipboard counts as a refusal too, with its one beep.
    QTest::newRow("nothing to paste") << fr << "0,0000" << -1 << "" << "";
    // clang-format on
}

void TestRealSpinEdit::paste() {
    QFETCH(QString, separators);
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    format_ = Format(separators.at(0).unicode(), separators.at(1).unicode());
    platform::RealSpinEdit field(nullptr, format_);
    field.writeText(text);
    if (caret < 0) {
        field.selectAll();
    } else {
        field.setCursorPosition(caret);
    }
    // The clipboard is shared by the whole program, so each row sets its own text before it
    // presses the keys.
    QGuiApplication::clipboard()->setText(pasted);
    int changes = 0;
    QObject::connect(&field, &QLineEdit::textChanged, [&] { ++changes; });
    const QSignalSpy refusals(&field, &platform::SpinLineEdit::keyRefused);

    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);

    const bool refused = expected.isEmpty();
    QCOMPARE(field.text(), refused ? text : expected);
    QCOMPARE(refusals.count(), refused ? 1 : 0);
    // Replacing the selection with the pasted text is one change, not a removal followed by an
    // insertion.
    QCOMPARE(changes, refused ? 0 : 1);
    if (!refused) {
        // The value the field gives is compared with what the parser makes of the expected text,
        // which ties the field's reading to the text it shows.
        QCOMPARE(field.floatValue(),
                 *numtext::ParseReal(expected.toStdString(), format_)); // never 0 by mistake
    }
}

// The context menu's paste and a drop from another program take the same way as the paste keys.
void TestRealSpinEdit::pasteFromTheMenuAndByDrop() {
    format_ = Format(U',', U'\u202F');
    platform::RealSpinEdit field(nullptr, format_);
    field.resize(233, 41);
    field.show();
    QVERIFY(QTest::qWaitForWindowExposed(&field));
    // The menu is created by the field in answer to the event, so the test has to look it up as
    // the active pop-up.
    const auto pasteFromMenu = [&](const QString& clip) {
        QGuiApplication::clipboard()->setText(clip);
        field.selectAll();
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                field.mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(&field, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // The standard menu's paste: after undo, redo, a separator, cut and copy.
        const QList<QAction*> actions = menu->actions();
        // Index 5 is read next, which takes at least six actions.
        QVERIFY(actions.size() > 5);
        // Checks the label as well as the position, so that a menu in another order fails here
        // instead of triggering some other command.
        QVERIFY(actions[5]->text().contains(QStringLiteral("Paste")));
        actions[5]->trigger();
        menu->close();
    };
    // The three events go through the same handlers as a real drag, without needing another
    // program or a moving pointer.
    const auto drop = [&](const QString& text) {
        field.selectAll();
        // The events keep a pointer to this data, so it has to outlive all three of them.
        QMimeData data;
        data.setText(text);
        // As a drag from another program comes: it enters the field, moves over it, is dropped.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &enter);
        QDragMoveEvent move(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &move);
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&field, &event);
    };

    const QSignalSpy refusals(&field, &platform::SpinLineEdit::keyRefused);
    field.writeText(QStringLiteral("7"));
    // The refusal counter is not reset between the parts: it stands at 1 after this paste and at 2
    // after the refused drop.
    pasteFromMenu(QStringLiteral("0x10"));
    QCOMPARE(field.text(), QStringLiteral("7"));
    QCOMPARE(refusals.count(), 1);
    pasteFromMenu(QStringLiteral("1\u00A0234,5"));
    QCOMPARE(field.text(), QStringLiteral("1234,5"));

    // An empty field makes the dropped text the whole text, wherever the drop puts the caret.
    field.writeText(QString());
    drop(QStringLiteral("sept"));
    QCOMPARE(field.text(), QString());
    QCOMPARE(refusals.count(), 2);
    // The grouping space goes, as it does on a paste: "-2 500" arrives as "-2500".
    drop(QStringLiteral("-2\u202F500"));
    QCOMPARE(field.text(), QStringLiteral("-2500"));
}

// The keypad's decimal key types the locale's decimal separator, whatever character it carries;
// the main keyboard's "." goes through the key filter as before.
void TestRealSpinEdit::keypadDecimalKey_data() {
    // Key and keypad vary separately, since the same key code must act differently on the keypad
    // and on the main keyboard.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("text"); // caret at the end
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("beeps");

    const int period = Qt::Key_Period;
    const int comma = Qt::Key_Comma;
    // clang-format off
    QTest::newRow("fr keypad") << "fr_FR" << period << true << "1" << "1," << false;
    // The text already holds its separator, so the key is swallowed without a beep, as a second
    // separator is in keyFilter.
    QTest::newRow("fr keypad then 5") << "fr_FR" << period << true << "1,5" << "1,5" << false;
    QTest::newRow("fr keypad comma map") << "fr_FR" << comma << true << "1" << "1," << false;
    // In the French format the point is neither the decimal nor the grouping separator, so from
    // the main keyboard it is refused like a letter.
    QTest::newRow("fr main point refused") << "fr_FR" << period << false << "1" << "1" << true;
    QTest::newRow("en keypad") << "en_US" << period << true << "1" << "1." << false;
    QTest::newRow("en keypad comma map") << "en_US" << comma << true << "1" << "1." << false;
    QTest::newRow("en main point") << "en_US" << period << false << "1" << "1." << false;
    QTest::newRow("en keypad second separator") << "en_US" << period << true << "1.5" << "1.5" << false;
    // The Arabic decimal separator is U+066B, a character that neither key carries, so the field
    // has to insert it on its own account.
    QTest::newRow("ar keypad") << "ar_EG" << period << true << "1" << "1\u066B" << false;
    QTest::newRow("ar keypad comma map") << "ar_EG" << comma << true << "1" << "1\u066B" << false;
    QTest::newRow("ar main point refused") << "ar_EG" << period << false << "1" << "1" << true;
    // clang-format on
}

void TestRealSpinEdit::keypadDecimalKey() {
    QFETCH(QString, locale);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QFETCH(bool, beeps);

    // The format comes from a real locale and not from the Format helper, so the conversion from
    // QLocale is tested along with the key.
    const numtext::NumberFormat format = platform::NumberFormatFromLocale(QLocale(locale));
    platform::RealSpinEdit field(nullptr, format);
    field.writeText(text);
    field.setCursorPosition(static_cast<int>(text.size()));
    const QSignalSpy refused(&field, &platform::SpinLineEdit::keyRefused);

    // The event carries the character printed on the key, not the locale's separator, which is the
    // case the field has to translate.
    const QString character = key == Qt::Key_Period ? QStringLiteral(".") : QStringLiteral(",");
    const Qt::KeyboardModifiers modifiers = keypad ? Qt::KeypadModifier : Qt::NoModifier;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, character);
    QApplication::sendEvent(&field, &press);

    QCOMPARE(field.text(), expected);
    QCOMPARE(refused.count(), beeps ? 1 : 0);
    // Takes in the rows where a separator was just added. The 5 turns "1," into "1,5", which must
    // read as 1.5.
    if (expected.endsWith(QChar(format.DecimalSeparator))) {
        // A number typed on the keypad alone reads as the number it shows.
        QTest::keyClick(&field, Qt::Key_5, Qt::KeypadModifier);
        QCOMPARE(field.floatValue(), 1.5);
    }
}

// Reading never fails: an empty, blank or unreadable text counts as 0.
void TestRealSpinEdit::readNumber_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks") << "   " << 0.0;
    QTest::newRow("blanks and a tab") << " \t " << 0.0;
    QTest::newRow("fixed") << "1,5000" << 1.5;
    QTest::newRow("negative") << "-12,25" << -12.25;
    QTest::newRow("leading blanks") << "  2,5" << 2.5;
    QTest::newRow("lone minus") << "-" << 0.0;
    // The two marks that can begin a number are readable as 0 by themselves, so a half-typed entry
    // does no harm.
    QTest::newRow("lone separator") << "," << 0.0;
    // The point is the grouping separator of this format, yet it is not dropped when reading: the
    // result is 0, not 15. Removing the grouping is the paste's work.
    QTest::newRow("other separator") << "1.5" << 0.0;
    // The exponent form has to be readable, because setFloatValue itself writes it for very small
    // numbers.
    QTest::newRow("general") << "1E-5" << 1e-5;
    QTest::newRow("not a number") << "abc" << 0.0;
}

void TestRealSpinEdit::readNumber() {
    QFETCH(QString, text);
    QFETCH(double, number);
    platform::RealSpinEdit field(nullptr, format_);
    field.writeText(text);
    QCOMPARE(field.floatValue(), number);
}

// Precision 1 and above asks for fixed decimals; precision 0 asks for the general form, which
// keeps the decimals a number needs.
void TestRealSpinEdit::writeNumber_data() {
    QTest::addColumn<QString>("decimal");
    QTest::addColumn<int>("precision");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("four decimals") << "," << 4 << 2.8284271 << "2,8284";
    QTest::newRow("four decimals, point") << "." << 4 << 2.8284271 << "2.8284";
    QTest::newRow("one decimal") << "," << 1 << -0.5 << "-0,5";
    // At precision 0 a half stays a half instead of being rounded to a whole number.
    QTest::newRow("general half") << "," << 0 << 0.5 << "0,5";
    QTest::newRow("general small") << "," << 0 << 0.00001 << "1E-5";
    // For 1e15 both precisions leave the fixed form, but a precision of 4 pads the exponent to
    // four digits and a precision of 6 does not. The two texts are pinned character by character.
    QTest::newRow("huge at four") << "," << 4 << 1e15 << "1E0015";
    QTest::newRow("huge at six") << "," << 6 << 1e15 << "1E15";
}

void TestRealSpinEdit::writeNumber() {
    QFETCH(QString, decimal);
    QFETCH(int, precision);
    QFETCH(double, number);
    QFETCH(QString, text);
    // The grouping is set to a space, and none of the expected texts holds one: numbers are
    // written without grouping.
    format_ = Format(decimal.at(0).unicode(), U' ');
    platform::RealSpinEdit field(nullptr, format_);
    field.setPrecision(precision);
    field.setFloatValue(number);
    QCOMPARE(field.text(), text);
}

void TestRealSpinEdit::writeRaisesChangeBeforeReturning() {
    platform::RealSpinEdit field(nullptr, format_);
    // A new field is not empty: it shows 0 at its default precision of 4.
    QCOMPARE(field.text(), QStringLiteral("0,0000"));
    QStringList seen;
    QObject::connect(&field, &QLineEdit::textChanged, [&] { seen << field.text(); });

    field.writeText(QStringLiteral("1,5"));
    // Checked right after the write with no event loop in between, so the signal must have come
    // during the call.
    QCOMPARE(seen, QStringList{QStringLiteral("1,5")});

    // The same text again raises nothing, also when written as a number.
    field.writeText(QStringLiteral("1,5"));
    // At precision 1 the text "1,5" is written again as "1,5", and so is the number 1.5, so
    // neither call raises a change.
    field.setPrecision(1);
    field.setFloatValue(1.5);
    QCOMPARE(seen.size(), 1);

    // 2.25 is held exactly in binary and lies halfway between 2,2 and 2,3; the half goes away from
    // zero, to "2,3".
    field.setFloatValue(2.25);
    QCOMPARE(seen.last(), QStringLiteral("2,3"));
}

void TestRealSpinEdit::detachedHandlerRunsNothing() {
    platform::RealSpinEdit field(nullptr, format_);
    int changes = 0;
    QObject::connect(&field, &QLineEdit::textChanged, [&] { ++changes; });
    {
        // Blocks the field's signals up to the end of this scope. The text can still change
        // meanwhile, but no handler hears of it.
        const QSignalBlocker detached(&field);
        field.setFloatValue(3);
        QTest::keyClick(&field, '7');
        QCOMPARE(changes, 0);
    }
    field.setFloatValue(4);
    // "4,0000" has its decimals full, so a digit typed at the end would be swallowed. At the front
    // it gives "74,0000", the second change after the write of 4.
    field.setCursorPosition(0);
    QTest::keyClick(&field, '7');
    QCOMPARE(changes, 2);
}

void TestRealSpinEdit::precisionReformats() {
    platform::RealSpinEdit field(nullptr, format_);
    field.writeText(QStringLiteral("1,2345"));
    QStringList seen;
    QObject::connect(&field, &QLineEdit::textChanged, [&] { seen << field.text(); });
    // The field reads its text and writes it back, so the digits cut off here are lost: from now
    // on the value is 1.2, not 1.2345.
    field.setPrecision(1);
    QCOMPARE(field.text(), QStringLiteral("1,2"));
    QCOMPARE(seen, QStringList{QStringLiteral("1,2")});
    // The general form of 1.2 is again "1,2". The text is the same, so no change is raised.
    field.setPrecision(0);
    QCOMPARE(field.text(), QStringLiteral("1,2"));
    QCOMPARE(seen.size(), 1);
    // An empty text reads as 0 and is written back.
    field.writeText(QString());
    field.setPrecision(2);
    QCOMPARE(field.text(), QStringLiteral("0,00"));
}

void TestRealSpinEdit::focusLookInAndOut() {
    Panel panel;
    // Red replaces the default aqua before the field is entered, so the return of this very colour
    // can be told from a reset to the default.
    panel.first->setFontColor(red);
    QVERIFY(panel.start->hasFocus());
    QTest::keyClick(panel.start, Qt::Key_Tab);
    QTRY_VERIFY(panel.first->hasFocus());
    QCOMPARE(panel.first->color(), blue);
    QCOMPARE(panel.first->fontColor(), yellow);
    QImage image = panel.first->grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), blue);  // the frame
    QCOMPARE(image.pixelColor(2, 20), blue); // the background
    // The last column lies to the right of the spin buttons, so the frame is shown to go round
    // them as well.
    QCOMPARE(image.pixelColor(image.width() - 1, 20), blue);

    QTest::keyClick(panel.first, Qt::Key_Tab);
    QTRY_VERIFY(panel.second->hasFocus());
    QCOMPARE(panel.first->color(), black);
    QCOMPARE(panel.first->fontColor(), red);
    image = panel.first->grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), black);
    QCOMPARE(image.pixelColor(2, 20), black);
    QCOMPARE(panel.second->color(), blue);
    QCOMPARE(panel.second->fontColor(), yellow);
}

// Fixes the order on entry: the entered signal first, then the remembering of the text colour,
// then the focus colours. A handler that writes a colour would otherwise spoil the focus look or
// lose its own colour on leaving.
void TestRealSpinEdit::enterRunsBeforeFocusColours() {
    Panel panel;
    QColor colourInHandler;
    QObject::connect(panel.second, &platform::RealSpinEdit::entered, [&] {
        colourInHandler = panel.second->color();
        panel.second->setFontColor(red); // as a recalculation marking a failed result does
    });
    panel.second->setFocus(Qt::TabFocusReason);
    // No waiting is needed: in an active window setFocus delivers the focus events before it
    // returns. The handler still saw the resting background.
    QCOMPARE(colourInHandler, black);
    // The red written by the handler is already covered by the focus colour.
    QCOMPARE(panel.second->fontColor(), yellow);
    panel.first->setFocus(Qt::TabFocusReason);
    // The text colour that the field had once its entry handler ran comes back.
    QCOMPARE(panel.second->fontColor(), red);
}

void TestRealSpinEdit::coloursWrittenWhileFocusedShow() {
    Panel panel;
    panel.second->setFocus(Qt::TabFocusReason);
    QCOMPARE(panel.second->color(), blue);
    // Both writes take effect at once, over the focus colours set on entry.
    panel.second->setColor(black);
    panel.second->setFontColor(red);
    QCOMPARE(panel.second->color(), black);
    QCOMPARE(panel.second->fontColor(), red);
    const QImage image = panel.second->grab().toImage();
    QCOMPARE(image.pixelColor(2, 20), black);
    QCOMPARE(image.pixelColor(0, 0), blue); // the frame stays while the field has the focus
    // Leaving brings back the colour remembered on entry, not the one written meanwhile.
    panel.first->setFocus(Qt::TabFocusReason);
    QCOMPARE(panel.second->fontColor(), aqua);
    QCOMPARE(panel.second->color(), black);
}

void TestRealSpinEdit::leavingReformatsBeforeNextEnter() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    // Written without its full decimals, so that the re-formatting on leaving shows up as a
    // change.
    panel.first->writeText(QStringLiteral("1,5"));
    // Removes the entry of this write and of the field's own entering; what follows comes from the
    // Tab key alone.
    panel.log.clear();
    QTest::keyClick(panel.first, Qt::Key_Tab);
    QTRY_VERIFY(panel.second->hasFocus());
    QCOMPARE(panel.log,
             (QStringList{QStringLiteral("first change 1,5000"), QStringLiteral("second enter")}));
}

// An empty text would read as 0, and re-formatting it would show "0,0000". On leaving it is
// spared, unlike after a change of precision, which does write the zero.
void TestRealSpinEdit::leavingKeepsEmptyText() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    panel.first->writeText(QString());
    panel.log.clear();
    panel.second->setFocus(Qt::TabFocusReason);
    QCOMPARE(panel.first->text(), QString());
    // No "first change" entry may stand before this one.
    QCOMPARE(panel.log, QStringList{QStringLiteral("second enter")});
}

void TestRealSpinEdit::entrySelectsTheWholeText() {
    Panel panel;
    panel.second->writeText(QStringLiteral("12,5000"));
    // QLineEdit itself selects all on entry by Tab or shortcut, but not for this reason, so the
    // selection has to come from the field's own code.
    panel.second->setFocus(Qt::OtherFocusReason);
    QCOMPARE(panel.second->selectedText(), QStringLiteral("12,5000"));
}

void TestRealSpinEdit::anotherWindowDoesNotLeaveTheField() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    // An unfinished "2" would become "2,0000" if the field took the loss of the active window for
    // leaving.
    panel.first->writeText(QStringLiteral("2"));
    panel.log.clear();

    QWidget other;
    other.setGeometry(650, 0, 100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QCOMPARE(panel.first->text(), QStringLiteral("2"));
    QCOMPARE(panel.first->color(), blue);

    panel.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&panel.window));
    QVERIFY(panel.first->hasFocus());
    // Coming back raises no second entry either; the field counts as never left.
    QCOMPARE(panel.log, QStringList());
    QCOMPARE(panel.first->color(), blue);
}

void TestRealSpinEdit::keysAndWheelStep() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    // Each step adds or takes away 1 from the number read, and the result is written at the
    // field's precision: "1,5" becomes "2,5000".
    panel.first->writeText(QStringLiteral("1,5"));
    QTest::keyClick(panel.first, Qt::Key_Up);
    QCOMPARE(panel.first->text(), QStringLiteral("2,5000"));
    QTest::keyClick(panel.first, Qt::Key_PageUp);
    QCOMPARE(panel.first->text(), QStringLiteral("3,5000"));
    // Three steps down, one by arrow and two by page key, from 3.5 to 0.5. The page keys step by 1
    // like the arrows.
    QTest::keyClick(panel.first, Qt::Key_Down);
    QTest::keyClick(panel.first, Qt::Key_PageDown);
    QTest::keyClick(panel.first, Qt::Key_PageDown);
    QCOMPARE(panel.first->text(), QStringLiteral("0,5000"));

    const QPointF at(20, 20);
    // A vertical turn of 120 is one notch of an ordinary wheel, hence one step.
    QWheelEvent up(at, panel.first->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel.first, &up);
    QCOMPARE(panel.first->text(), QStringLiteral("1,5000"));
    // A fine wheel steps once per notch that its turns add up to.
    for (const int delta : {-40, -40, -40, -60, -60, -60, -60}) {
        QWheelEvent fine(at, panel.first->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel.first, &fine);
    }
    QCOMPARE(panel.first->text(), QStringLiteral("-1,5000"));
    // The field without the focus leaves the wheel alone.
    QWheelEvent other(at, panel.second->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(panel.second, &other);
    QCOMPARE(panel.second->text(), QStringLiteral("0,0000"));
}

void TestRealSpinEdit::spinButtonClickStepsOnRelease() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    auto* buttons = ButtonsOf(panel.first);
    QVERIFY(buttons);
    QCOMPARE(buttons->width(), 15);
    const QPoint up = Centre(buttons, platform::SpinButtons::UpButton);
    // Pressing starts the repeat timer but does not step; the text is still the old one until the
    // button is let go.
    QTest::mousePress(buttons, Qt::LeftButton, {}, up);
    QCOMPARE(panel.first->text(), QStringLiteral("0,0000"));
    QTest::mouseRelease(buttons, Qt::LeftButton, {}, up);
    QCOMPARE(panel.first->text(), QStringLiteral("1,0000"));
    // A timer left running would go on stepping after the release.
    QVERIFY(!buttons->repeatTimer().isActive());
    // Two whole clicks down from 1 give -1: the value passes 0 without stopping.
    QTest::mouseClick(buttons, Qt::LeftButton, {},
                      Centre(buttons, platform::SpinButtons::DownButton));
    QTest::mouseClick(buttons, Qt::LeftButton, {},
                      Centre(buttons, platform::SpinButtons::DownButton));
    QCOMPARE(panel.first->text(), QStringLiteral("-1,0000"));
}

void TestRealSpinEdit::spinButtonTakesTheFocusFirst() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    panel.first->writeText(QStringLiteral("1"));
    // A short text, to show that entering does not re-format: the log has no change to "5,0000"
    // before the step.
    panel.second->writeText(QStringLiteral("5"));
    panel.log.clear();
    auto* buttons = ButtonsOf(panel.second);
    // The press moves the focus and the release makes the step, so one click covers the whole
    // sequence.
    QTest::mouseClick(buttons, Qt::LeftButton, {},
                      Centre(buttons, platform::SpinButtons::DownButton));
    QVERIFY(panel.second->hasFocus());
    // The field left re-formats, the pressed field is entered, and only then does it step.
    QCOMPARE(panel.log,
             (QStringList{QStringLiteral("first change 1,0000"), QStringLiteral("second enter"),
                          QStringLiteral("second change 4,0000")}));
}

void TestRealSpinEdit::spinButtonHoldRepeats() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    auto* buttons = ButtonsOf(panel.first);
    const QPoint up = Centre(buttons, platform::SpinButtons::UpButton);
    // The release at the end is part of the count: the hand-made ticks bring the value to 4 and
    // letting go adds the fifth step.
    QTest::mousePress(buttons, Qt::LeftButton, {}, up);
    QVERIFY(buttons->repeatTimer().isActive());
    // The first wait is longer than the later ones, so that a plain click is over before the
    // repeat begins.
    QCOMPARE(buttons->repeatTimer().interval(), 400);
    // The tick is called directly, so the steps can be counted exactly without waiting for the
    // clock. This first one also shortens the interval to 100 ms.
    buttons->repeatTick();
    QCOMPARE(panel.first->text(), QStringLiteral("1,0000"));
    QCOMPARE(buttons->repeatTimer().interval(), 100);
    buttons->repeatTick();
    buttons->repeatTick();
    QCOMPARE(panel.first->text(), QStringLiteral("3,0000"));
    // Off the button the repeat pauses; back on it, it goes on.
    QTest::mouseMove(buttons, QPoint(-30, -30));
    // With the pointer outside, the tick happens but makes no step.
    buttons->repeatTick();
    QCOMPARE(panel.first->text(), QStringLiteral("3,0000"));
    QTest::mouseMove(buttons, up);
    buttons->repeatTick();
    QCOMPARE(panel.first->text(), QStringLiteral("4,0000"));
    // And once more on release.
    QTest::mouseRelease(buttons, Qt::LeftButton, {}, up);
    QCOMPARE(panel.first->text(), QStringLiteral("5,0000"));
    QVERIFY(!buttons->repeatTimer().isActive());
}

void TestRealSpinEdit::spinButtonHoldRepeatsOnItsTimer() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    auto* buttons = ButtonsOf(panel.first);
    const QPoint down = Centre(buttons, platform::SpinButtons::DownButton);
    QTest::mousePress(buttons, Qt::LeftButton, {}, down);
    // Here the real timer does the work: after 400 ms, then every 100 ms, two ticks bring 0 to -2.
    // The test is "at most", since more ticks may fall between two looks at the value.
    QTRY_VERIFY(panel.first->floatValue() <= -2.0);
    QTest::mouseRelease(buttons, Qt::LeftButton, {}, down);
    QVERIFY(!buttons->repeatTimer().isActive());
}

void TestRealSpinEdit::spinButtonReleasedOffDoesNotStep() {
    Panel panel;
    panel.first->setFocus(Qt::TabFocusReason);
    auto* buttons = ButtonsOf(panel.first);
    QTest::mousePress(buttons, Qt::LeftButton, {},
                      Centre(buttons, platform::SpinButtons::UpButton));
    // The pointer leaves the buttons while the mouse button is still down, so the release belongs
    // to the pressed button but falls outside it.
    QTest::mouseMove(buttons, QPoint(-30, 5));
    QTest::mouseRelease(buttons, Qt::LeftButton, {}, QPoint(-30, 5));
    QCOMPARE(panel.first->text(), QStringLiteral("0,0000"));
}

void TestRealSpinEdit::captionSitsAboveTheField() {
    Panel panel;
    panel.first->setLabelCaption(QStringLiteral("Valeur à convertir"));
    panel.first->setLabelColor(QColor(0, 255, 0));
    QLabel* label = panel.first->captionLabel();
    // The caption is a sibling of the field and not its child, since a child would be clipped to
    // the field's rectangle and could not be seen above it.
    QCOMPARE(label->parentWidget(), &panel.window);
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(), QStringLiteral("Valeur à convertir"));
    QCOMPARE(panel.first->labelColor(), QColor(0, 255, 0));
    // QRect's bottom is the last row inside, so adding 1 gives the first row below the caption. It
    // must be 56 for a field at 64 with a gap of 8.
    QCOMPARE(label->geometry().bottom() + 1, 64 - 8);
    // One pixel of play covers the rounding when the two widths do not differ by an even number.
    QVERIFY(std::abs(label->geometry().center().x() - panel.first->geometry().center().x()) <= 1);
    panel.first->move(30, 100);
    QCOMPARE(label->geometry().bottom() + 1, 100 - 8);
}

// The caption stays centred 8 px above the field, in whole pixels (the left half of an odd
// remainder), whatever moves: the field, its width, the caption's text, or its parent.
void TestRealSpinEdit::captionFollowsTheField() {
    Panel panel;
    platform::RealSpinEdit* field = panel.first;
    QLabel* label = field->captionLabel();
    // Worked out afresh at each call from the present position and size hint. With a field at 17
    // that is 233 wide and a caption of 100, 133 / 2 gives 66, so the caption starts at 83.
    const auto expected = [&] {
        const QSize size = label->sizeHint();
        return QRect(QPoint(field->x() + (field->width() - size.width()) / 2,
                            field->y() - 8 - size.height()),
                     size);
    };
    field->setLabelCaption(QStringLiteral("Valeur à convertir"));
    QCOMPARE(label->geometry(), expected());
    field->move(40, 120);
    QCOMPARE(label->geometry(), expected());
    field->resize(200, 41);
    QCOMPARE(label->geometry(), expected());
    // Position and an odd width change in one call, so the rounding of the half is put to the test
    // along with the move.
    field->setGeometry(5, 70, 151, 41);
    QCOMPARE(label->geometry(), expected());
    const int shortWidth = label->width();
    // A longer text widens the caption while the field stands still, so it has to be centred again
    // from the caption's side.
    field->setLabelCaption(QStringLiteral("Valeur convertie (sans erreur)"));
    QVERIFY(label->width() > shortWidth);
    QCOMPARE(label->geometry(), expected());

    QWidget other(&panel.window);
    other.setGeometry(0, 0, 300, 200);
    other.show();
    // Qt hides a widget when it gets a new parent. The field is not shown again here, yet its
    // caption must have moved over and be visible.
    field->setParent(&other);
    QCOMPARE(label->parentWidget(), &other);
    QVERIFY(label->isVisible());
    QCOMPARE(label->geometry(), expected());
}

// The window owns the caption; a field destroyed on its own, or taken out of every window, takes
// its caption out of sight with it.
void TestRealSpinEdit::captionGoesWithTheField() {
    Panel panel;
    // A QPointer turns null once its label is deleted, so it may be asked about afterwards.
    QPointer<QLabel> label = panel.first->captionLabel();
    QCOMPARE(label->parent(), &panel.window);
    delete panel.first;
    panel.first = nullptr;
    // Both ways are accepted at this point: the label is gone already, or it is hidden and waits
    // to be deleted.
    QVERIFY(label.isNull() || label->isHidden());
    // Deferred deletions wait for the event loop, which does not run inside a test, so they are
    // carried out by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(label.isNull());

    // Deleting a child takes it out of its parent's list, so the window does not free the field a
    // second time, whether the pointer lets go before or after setParent.
    std::unique_ptr<platform::RealSpinEdit> field(panel.second);
    QPointer<QLabel> orphan = field->captionLabel();
    field->setParent(nullptr);
    QCOMPARE(orphan->parentWidget(), nullptr);
    QVERIFY(!orphan->isVisible());
    // A label without a parent counts as a window of its own; shown, it would float alone on the
    // desktop.
    QVERIFY(!orphan->isWindow() || orphan->isHidden());
    field.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(orphan.isNull());
}

// A click on the caption reaches the window beneath it, and the caption is never in the way of the
// focus.
void TestRealSpinEdit::captionTakesNoFocusNorClick() {
    Panel panel;
    panel.first->setLabelCaption(QStringLiteral("Valeur à convertir"));
    QLabel* label = panel.first->captionLabel();
    QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    // childAt passes over widgets that are transparent to the mouse, so it finds what a click
    // would reach.
    QVERIFY(panel.window.childAt(label->geometry().center()) != label);
    QVERIFY(panel.start->hasFocus());
    // The caption must not stand in the tab chain between the two fields: one Tab goes from start
    // to first, the next to second.
    QTest::keyClick(panel.start, Qt::Key_Tab);
    QVERIFY(panel.first->hasFocus());
    QTest::keyClick(panel.first, Qt::Key_Tab);
    QVERIFY(panel.second->hasFocus());
}

void TestRealSpinEdit::fieldLook() {
    Panel panel;
    const QFont font = panel.first->font();
    // "Courier New", asked for by the font that draws it.
    QCOMPARE(font.family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(font.pixelSize(), 27);
    QVERIFY(font.bold());
    // QFontInfo tells the font really used after matching, while the font's own family is just the
    // one asked for. Without the font on the machine this check fails, and so the width tests are
    // not run on another font unnoticed.
    QCOMPARE(QFontInfo(font).family(), QStringLiteral("Liberation Mono"));
    QCOMPARE(panel.first->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    const QImage image = panel.first->grab().toImage();
    // The field is 41 px high, so row 40 is its last. Row 39 just above is still background, which
    // makes the line one pixel thick here.
    QCOMPARE(image.pixelColor(2, 40), blue); // the bottom line, under the text area
    QCOMPARE(image.pixelColor(2, 39), black);
    QCOMPARE(image.pixelColor(0, 0), black); // no frame without the focus
    QCOMPARE(panel.first->color(), black);
    QCOMPARE(panel.first->fontColor(), aqua);
}

// The texts the window writes that are wider than a value field: a field without the focus draws
// them smaller, and at the smallest size their beginning and "…", never their tail alone. Texts
// that fit are left to the line edit. The text itself stays whole.
void TestRealSpinEdit::wideTextShownWhole_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");   // drawn at 27 px as before
    QTest::addColumn<bool>("elided"); // still too wide at the smallest size

    // clang-format off
    QTest::newRow("fits") << "2,8284" << true << false;
    QTest::newRow("fits, eleven characters") << "123456,0000" << true << false;
    // Fifteen characters are too many at the full size, four more than in the row above.
    QTest::newRow("1000 Vrms in Vpp, 10 decimals") << "2828,4271247462" << false << false;
    QTest::newRow("15 significant digits, 0 decimals") << "0,99999994287706" << false << false;
    QTest::newRow("100000000 Vrms, 10 decimals") << "100000000,0000000000" << false << false;
    QTest::newRow("its Vpp, 10 decimals") << "282842712,4746190000" << false << false;
    // Twenty-seven characters do not fit even at the smallest size, whereas the rows with twenty
    // still do.
    QTest::newRow("the widest text") << "-999999999999998,0000000000" << false << true;
    // Twenty-two characters are already too many. Shortening this text costs the exponent, which
    // is why the tooltip has to give the whole of it.
    QTest::newRow("scientific") << "-1,23456789012346E-300" << false << true;
    // clang-format on
}

void TestRealSpinEdit::wideTextShownWhole() {
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(bool, elided);

    Panel panel;
    platform::RealSpinEdit* field = panel.second;
    QVERIFY(!field->hasFocus());
    // Set before the text, because a later change of precision would rewrite the row's text.
    field->setPrecision(10);
    field->writeText(text);

    QCOMPARE(field->text(), text);
    // Drawn as the window draws it, which also sets the tooltip.
    const QImage drawn = field->grab().toImage();
    // The smallest size is a property of the field; it is pinned to 16 so that the rows'
    // expectations about fitting stay true.
    const int floor = field->minimumPixelSize();
    QCOMPARE(floor, 16);
    if (fits) {
        QCOMPARE(field->shownText(), text);
        QCOMPARE(field->shownPixelSize(), 27);
        // No tooltip where nothing is hidden or made smaller.
        QCOMPARE(field->toolTip(), QString());
    } else if (!elided) {
        QCOMPARE(field->shownText(), text);
        QVERIFY(field->shownPixelSize() < 27);
        QVERIFY(field->shownPixelSize() >= floor);
        QCOMPARE(field->toolTip(), text);
    } else {
        QCOMPARE(field->shownPixelSize(), floor);
        const QString shown = field->shownText();
        QVERIFY2(shown.endsWith(u'…'), qPrintable(shown));
        // The sign and the leading digits: what goes is the least significant part.
        QVERIFY(shown.size() > 10);
        // Without its last character, the ellipsis, what is shown must be the beginning of the
        // full text.
        QVERIFY2(text.startsWith(shown.chopped(1)), qPrintable(shown));
        QCOMPARE(field->toolTip(), text);
    }

    // What is drawn: every glyph pixel at least 3 px right of the frame's column and left of the
    // spin buttons; a text that does not fit ends where the line edit ends one.
    const int textEnd = field->width() - platform::SpinButtons::ButtonWidth - 1;
    const auto [first, last] = InkColumns(drawn, textEnd);
    // A blank field would give -1 for both columns and is caught here, before the other checks can
    // mislead.
    QVERIFY2(last >= 0, "nothing drawn");
    QVERIFY2(first >= platform::RealSpinEdit::FittedLeftGap, qPrintable(QString::number(first)));
    QVERIFY2(last < textEnd - 1, qPrintable(QString::number(last)));
    if (!fits) {
        // With an end at 217 the last ink must lie in columns 210 to 215: a text made smaller
        // still uses the width and keeps to the right edge.
        QVERIFY(last > textEnd - 8);
    }
}

// While the field has the focus, a text too wide scrolls with the caret as the line edit does:
// the whole text, at the font's size. Leaving the field brings the fitted drawing back.
void TestRealSpinEdit::focusedFieldScrollsAsBefore() {
    Panel panel;
    platform::RealSpinEdit* field = panel.second;
    // Ten decimals match the text below, so the re-formatting on leaving gives back the same
    // characters and the final image can be equal.
    field->setPrecision(10);
    field->writeText(QStringLiteral("2828,4271247462"));
    // The reference for the last check, taken before the field has ever had the focus.
    const QImage unfocused = field->grab().toImage();
    const int textEnd = field->width() - platform::SpinButtons::ButtonWidth - 1;

    field->setFocus(Qt::TabFocusReason);
    QVERIFY(field->hasFocus());
    // The focus colours aside, so that only the glyphs show.
    field->setColor(black);
    field->setFontColor(aqua);
    // Entry selects the whole text, and the selection's background would count as ink.
    field->deselect();
    // The caret at the end makes the line edit scroll to the tail of the text.
    field->setCursorPosition(static_cast<int>(field->text().size()));
    // Its head scrolled off: glyphs up to the text area's left edge.
    QVERIFY(InkColumns(field->grab().toImage(), textEnd).first < 3);

    panel.start->setFocus(Qt::TabFocusReason);
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("2828,4271247462"));
    // Compared pixel for pixel, so a leftover scroll offset, selection, colour or frame from the
    // time with the focus would show.
    QCOMPARE(field->grab().toImage(), unfocused);
}

VOLTARIS_GUI_TEST_MAIN(TestRealSpinEdit)
#include "RealSpinEdit_test.moc"
