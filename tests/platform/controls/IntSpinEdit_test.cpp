// SPDX-License-Identifier: MIT
// Tests of the decimals spinner: reading and writing its value within the range, the key filter and
// the paste, stepping by keys, wheel and buttons, and the range rule and colours on leaving.
#include "platform/controls/IntSpinEdit.h"

#include "support/GuiTestFixture.h"

#include "platform/controls/SpinButtons.h"

#include <QClipboard>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace {

// The two font colours that focusLook() expects: yellow while the spinner has the focus, silver
// before and after.
const QColor yellow(255, 255, 0);
const QColor silver(192, 192, 192);

// A spinner at 4 between two line edits in an active window, counting its change events.
struct Form {
    Form() {
        window.resize(300, 100);
        // Qt's default tab order follows the order in which the widgets are created, so Tab goes
        // from before to the spinner and on to after. The tests that leave the spinner with Tab
        // rely on this; creating the fields in another order would send the focus elsewhere.
        before = new QLineEdit(&window);
        before->setGeometry(0, 0, 100, 20);
        spinner = new platform::IntSpinEdit(&window);
        // wheelAndButtonsStep() computes the place of the buttons from this width of 41 and height
        // of 18, so the two must change together.
        spinner->setGeometry(17, 40, 41, 18);
        after = new QLineEdit(&window);
        after->setGeometry(0, 70, 100, 20);
        spinner->setValue(4);
        // Connected after the starting value is set, so the initial "4" is not in the list and a
        // test sees just the changes it causes.
        QObject::connect(spinner, &QLineEdit::textChanged, &window,
                         [this] { texts << spinner->text(); });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    // Parent of the three fields, which are deleted together with it; the raw pointers below own
    // nothing.
    QWidget window;
    QLineEdit* before = nullptr;
    platform::IntSpinEdit* spinner = nullptr;
    QLineEdit* after = nullptr;
    QStringList texts;
};

} // namespace

// The range is 0 to 10, and it is kept at two different moments. setValue() and the steps limit
// the number at once, while typed or pasted digits stay as they are until the focus leaves the
// spinner. Rules that concern one input are therefore tested on a bare spinner that is never
// shown, and those that need focus changes or a neighbour to go to use Form with its active
// window. A refused key or paste makes no change to the text, so it is observed through the
// keyRefused signal.
class TestIntSpinEdit : public QObject {
    Q_OBJECT

private slots:
    void readValue_data();
    void readValue();
    void writeKeepsTheRange_data();
    void writeKeepsTheRange();
    void keyFilter_data();
    void keyFilter();
    void paste_data();
    void paste();
    void pastedNumberOutOfRangeGoesToItsBoundOnLeaving();
    void steppingStopsAtTheBounds_data();
    void steppingStopsAtTheBounds();
    void wheelAndButtonsStep();
    void leavingBringsATypedNumberIntoRange_data();
    void leavingBringsATypedNumberIntoRange();
    void focusLook();
};

void TestIntSpinEdit::readValue_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << "7" << 7;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("blank") << "  " << 0;
    QTest::newRow("out of range, read as typed") << "25" << 25;
    // The dollar sign is the Pascal prefix for base 16, so "$a" reads as 10.
    QTest::newRow("hexadecimal") << "$a" << 10;
    // Without the prefix the letter makes the whole text invalid: the result is 0, not the leading
    // 1.
    QTest::newRow("not a number") << "1a" << 0;
}

void TestIntSpinEdit::readValue() {
    QFETCH(QString, text);
    QFETCH(int, value);
    platform::IntSpinEdit spinner;
    // setText() puts the text in without the limit that setValue() applies, which is how "25" can
    // be read back as 25.
    spinner.setText(text);
    QCOMPARE(spinner.value(), value);
}

void TestIntSpinEdit::writeKeepsTheRange_data() {
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("inside") << 6 << "6";
    QTest::newRow("lower bound") << 0 << "0";
    QTest::newRow("upper bound") << 10 << "10";
    QTest::newRow("above") << 25 << "10";
    QTest::newRow("below") << -3 << "0";
    // The largest 32-bit int must end at the upper bound like any other number above it, without
    // wrapping round to a negative one and landing on 0.
    QTest::newRow("far above") << 2147483647 << "10";
}

void TestIntSpinEdit::writeKeepsTheRange() {
    QFETCH(int, value);
    QFETCH(QString, text);
    platform::IntSpinEdit spinner;
    // No row expects "4", so the first write below is sure to change the text and the count of one
    // holds for every row.
    spinner.setValue(4);
    int changes = 0;
    QObject::connect(&spinner, &QLineEdit::textChanged, [&] { ++changes; });
    spinner.setValue(value);
    QCOMPARE(spinner.text(), text);
    QCOMPARE(changes, 1);
    // Writing the same value again must be silent. This holds for limited values too: the second
    // 25 becomes "10", which is already the text, so no change is signalled.
    spinner.setValue(value);
    QCOMPARE(changes, 1);
}

void TestIntSpinEdit::keyFilter_data() {
    QTest::addColumn<QChar>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("beeps");
    const int alt = Qt::AltModifier;
    // A key with Alt that reaches the spinner belongs to no menu.
    QTest::newRow("Alt+letter") << QChar('z') << alt << "4" << true;
    QTest::newRow("Alt+digit") << QChar('2') << alt << "4" << true;
    QTest::newRow("Alt+minus") << QChar('-') << alt << "4" << true;
    // Ctrl with Alt stands for AltGr, which types.
    QTest::newRow("AltGr digit") << QChar('2') << (alt | int(Qt::ControlModifier)) << "42" << false;
    QTest::newRow("digit") << QChar('2') << 0 << "42" << false;
    // A sign is a third case between accepted and refused: it is swallowed, so the text stays "4"
    // and there is no beep.
    QTest::newRow("minus") << QChar('-') << 0 << "4" << false;
    QTest::newRow("plus") << QChar('+') << 0 << "4" << false;
    QTest::newRow("letter") << QChar('x') << 0 << "4" << true;
    QTest::newRow("comma") << QChar(',') << 0 << "4" << true;
    QTest::newRow("point") << QChar('.') << 0 << "4" << true;
    QTest::newRow("space") << QChar(' ') << 0 << "4" << true;
}

void TestIntSpinEdit::keyFilter() {
    QFETCH(QChar, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    QFETCH(bool, beeps);
    platform::IntSpinEdit spinner;
    spinner.setValue(4);
    // The caret goes behind the "4", so an accepted 2 gives "42". That is above the range, yet
    // typing it is allowed, because the bound is applied on leaving.
    spinner.setCursorPosition(1);
    // The spy has to exist before the key is sent, or the refusal would go uncounted.
    const QSignalSpy refused(&spinner, &platform::SpinLineEdit::keyRefused);
    QTest::keyClick(&spinner, key.toLatin1(), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(spinner.text(), expected);
    QCOMPARE(refused.count(), beeps ? 1 : 0);
    // Backspace passes.
    QTest::keyClick(&spinner, Qt::Key_Backspace);
    // One character is gone whatever the row did before: "42" becomes "4", and a "4" left by a
    // refused key becomes empty.
    QCOMPARE(spinner.text(), expected.chopped(1));
}

// A paste obeys the rule of the keys: digits go in as if typed, in place of the selection; any
// other text is refused whole with the beep, even where typing it would only have swallowed a sign.
void TestIntSpinEdit::paste_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret"); // -1: the whole text selected
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected"); // empty: refused, the text stays

    // clang-format off
    QTest::newRow("digit over the selection") << "4" << -1 << "7" << "7";
    // The caret is in front of the "4", so the pasted 1 gives "14" and the caret ends at 0 + 1 =
    // 1.
    QTest::newRow("at the caret") << "4" << 0 << "1" << "14";
    QTest::newRow("after the text") << "1" << 1 << "0" << "10";
    // Blanks and line ends around the digits are dropped, as text copied from a cell or a line
    // often brings them along.
    QTest::newRow("blanks and a line end around") << "4" << -1 << " 6\r\n" << "6";
    QTest::newRow("tab before") << "4" << -1 << "\t3" << "3";
    QTest::newRow("out of range, kept until leaving") << "4" << -1 << "12345" << "12345";
    QTest::newRow("leading zero") << "4" << -1 << "07" << "07";
    QTest::newRow("letters") << "4" << -1 << "abc" << "";
    QTest::newRow("decimal comma") << "4" << -1 << "1,5" << "";
    QTest::newRow("decimal point") << "4" << -1 << "1.5" << "";
    QTest::newRow("minus sign") << "4" << -1 << "-3" << "";
    QTest::newRow("plus sign") << "4" << 1 << "+3" << "";
    QTest::newRow("hexadecimal") << "4" << -1 << "0x5" << "";
    QTest::newRow("Pascal hexadecimal") << "4" << -1 << "$a" << "";
    QTest::newRow("exponent") << "4" << -1 << "1E1" << "";
    QTest::newRow("blank inside") << "4" << -1 << "1 0" << "";
    // The escape takes exactly four hex digits, 00A0, so the text is a 1, a no-break space and
    // three zeros. Being inside the number, the space is not trimmed away.
    QTest::newRow("no-break space grouping") << "4" << -1 << "1\u00A0000" << "";
    // Unicode counts this character and the fullwidth one below as digits, so a test by Unicode
    // class would let them in; the spinner takes the ASCII digits 0 to 9.
    QTest::newRow("Arabic-Indic digits") << "4" << -1 << "\u0663" << "";
    QTest::newRow("fullwidth digit") << "4" << -1 << "\uFF13" << "";
    QTest::newRow("number and unit") << "4" << -1 << "3 dB" << "";
    QTest::newRow("only blanks") << "4" << -1 << "  " << "";
    // Even an empty clipboard counts as a refused paste and gives the signal once.
    QTest::newRow("nothing to paste") << "4" << -1 << "" << "";
    // clang-format on
}

void TestIntSpinEdit::paste() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);

    platform::IntSpinEdit spinner;
    spinner.setText(text);
    if (caret < 0) {
        spinner.selectAll();
    } else {
        spinner.setCursorPosition(caret);
    }
    QGuiApplication::clipboard()->setText(pasted);
    int changes = 0;
    // Connected after the starting text is set, so the count covers the paste alone.
    QObject::connect(&spinner, &QLineEdit::textChanged, [&] { ++changes; });
    const QSignalSpy refusals(&spinner, &platform::SpinLineEdit::keyRefused);

    QTest::keyClick(&spinner, Qt::Key_V, Qt::ControlModifier);

    // An empty expected text is the mark for a refusal; no accepted paste in the table leaves the
    // spinner empty.
    const bool refused = expected.isEmpty();
    QCOMPARE(spinner.text(), refused ? text : expected);
    QCOMPARE(refusals.count(), refused ? 1 : 0);
    // Replacing a selection must arrive as one change. A removal followed by an insertion,
    // signalled separately, would count two and show listeners an empty text in between.
    QCOMPARE(changes, refused ? 0 : 1);
    if (!refused) {
        // The caret stands after the pasted digits, as after typing them.
        QCOMPARE(spinner.cursorPosition(), (caret < 0 ? 0 : caret) + pasted.trimmed().size());
    }
}

// Pasted digits beyond the range are a typed number out of range: its bound on leaving.
void TestIntSpinEdit::pastedNumberOutOfRangeGoesToItsBoundOnLeaving() {
    Form form;
    form.spinner->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(form.spinner->hasFocus());
    form.spinner->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("12345"));
    QTest::keyClick(form.spinner, Qt::Key_V, Qt::ControlModifier);
    // Still unchanged here, which shows that the limit is applied by leaving and not by the paste.
    QCOMPARE(form.spinner->text(), QStringLiteral("12345"));
    QTest::keyClick(form.spinner, Qt::Key_Tab);
    QTRY_VERIFY(form.after->hasFocus());
    QCOMPARE(form.spinner->text(), QStringLiteral("10"));
}

void TestIntSpinEdit::steppingStopsAtTheBounds_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("up") << 4 << int(Qt::Key_Up) << "5";
    QTest::newRow("up at 10") << 10 << int(Qt::Key_Up) << "10";
    QTest::newRow("down") << 4 << int(Qt::Key_Down) << "3";
    QTest::newRow("down at 0") << 0 << int(Qt::Key_Down) << "0";
    QTest::newRow("page down from 4") << 4 << int(Qt::Key_PageDown) << "0";
    QTest::newRow("page up from 4") << 4 << int(Qt::Key_PageUp) << "10";
    // From 0 a page reaches 10, so it covers the whole range and not merely the 6 steps that are
    // left from 4.
    QTest::newRow("page up from 0") << 0 << int(Qt::Key_PageUp) << "10";
}

void TestIntSpinEdit::steppingStopsAtTheBounds() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(QString, expected);
    platform::IntSpinEdit spinner;
    spinner.setValue(start);
    QTest::keyClick(&spinner, Qt::Key(key));
    QCOMPARE(spinner.text(), expected);
}

void TestIntSpinEdit::wheelAndButtonsStep() {
    Form form;
    auto* buttons = form.spinner->findChild<platform::SpinButtons*>();
    QVERIFY(buttons);
    // The buttons sit flush with the right edge, from x = 26 for 15 pixels, over the full height
    // of the spinner.
    QCOMPARE(buttons->geometry(), QRect(41 - 15, 0, 15, 18));
    // The button takes the focus for the spinner, then steps on release.
    QTest::mouseClick(buttons, Qt::LeftButton, {},
                      buttons->buttonRect(platform::SpinButtons::UpButton).center());
    QVERIFY(form.spinner->hasFocus());
    QCOMPARE(form.spinner->text(), QStringLiteral("5"));
    QTest::mouseClick(buttons, Qt::LeftButton, {},
                      buttons->buttonRect(platform::SpinButtons::DownButton).center());
    QCOMPARE(form.spinner->text(), QStringLiteral("4"));

    const QPointF at(5, 5);
    // An angle delta of 120 is one notch of a usual wheel; the negative sign turns it towards the
    // user, which steps down from 4 to 3.
    QWheelEvent down(at, form.spinner->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.spinner, &down);
    QCOMPARE(form.spinner->text(), QStringLiteral("3"));
    // Half a notch does nothing yet; the second half steps.
    for (const char* expected : {"3", "4"}) {
        // Each event brings 60, half of a notch. The first is kept and leaves "3"; with the second
        // the sum is 120 and the value steps to 4. Dropping the remainder would make fine-grained
        // wheels useless.
        QWheelEvent half(at, form.spinner->mapToGlobal(at), QPoint(), QPoint(0, 60), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(form.spinner, &half);
        QCOMPARE(form.spinner->text(), QString::fromLatin1(expected));
    }
    // One entry for each completed step: the first half notch must not signal a change either.
    QCOMPARE(form.texts, (QStringList{"5", "4", "3", "4"}));
}

void TestIntSpinEdit::leavingBringsATypedNumberIntoRange_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("left");
    QTest::newRow("25") << "25"
                        << "10";
    QTest::newRow("11") << "11"
                        << "10";
    // 07 lies within the range, so leaving does not rewrite it as "7".
    QTest::newRow("in range stays as typed") << "07"
                                             << "07";
    // An empty field reads as 0 through value(), but leaving must not write that 0 into it.
    QTest::newRow("empty stays empty") << ""
                                       << "";
}

void TestIntSpinEdit::leavingBringsATypedNumberIntoRange() {
    QFETCH(QString, typed);
    QFETCH(QString, left);
    Form form;
    form.spinner->setFocus(Qt::TabFocusReason);
    // The focus is set first, since the rule under test runs when the spinner loses it.
    form.spinner->clear();
    QTest::keyClicks(form.spinner, typed);
    QCOMPARE(form.spinner->text(), typed);
    // Forgets the changes made by clearing and typing, so that what follows is the effect of
    // leaving alone.
    form.texts.clear();
    QTest::keyClick(form.spinner, Qt::Key_Tab);
    QTRY_VERIFY(form.after->hasFocus());
    QCOMPARE(form.spinner->text(), left);
    // For a typed 25 the list is just "10"; for 07 it is empty, as leaving an acceptable text must
    // signal nothing.
    QCOMPARE(form.texts, left == typed ? QStringList() : QStringList{left});
}

void TestIntSpinEdit::focusLook() {
    Form form;
    QCOMPARE(form.spinner->font().pixelSize(), 11);
    QCOMPARE(QFontInfo(form.spinner->font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(form.spinner->fontColor(), silver);
    form.spinner->setValue(10);
    QTest::keyClick(form.before, Qt::Key_Tab);
    QTRY_VERIFY(form.spinner->hasFocus());
    QCOMPARE(form.spinner->fontColor(), yellow);
    QCOMPARE(form.spinner->color(), QColor(0, 0, 0));
    // A plain QLineEdit selects its text when Tab brings the focus; the spinner must not, or the
    // next digit would replace the value instead of being added to it.
    QVERIFY(!form.spinner->hasSelectedText());
    QTest::keyClick(form.spinner, Qt::Key_Tab);
    QTRY_VERIFY(form.after->hasFocus());
    QCOMPARE(form.spinner->fontColor(), silver);
    // The background is black with and without the focus; of the two colours, the font's is the
    // one that changes.
    QCOMPARE(form.spinner->color(), QColor(0, 0, 0));
}

VOLTARIS_GUI_TEST_MAIN(TestIntSpinEdit)
#include "IntSpinEdit_test.moc"
