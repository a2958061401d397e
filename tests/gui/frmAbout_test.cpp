// SPDX-License-Identifier: MIT
// Tests of the about box fmAbout: its texts with and without version information, its fixed
// layout and look, the keys that close it, and the life of its scrolling thanks line.
#include "gui/frmAbout.h"

#include "platform/controls/RichTextLabel.h"
#include "platform/controls/ScrollText.h"
#include "platform/system/ExeInfo.h"
#include "support/AboutBoxControls.h"
#include "support/GuiTestFixture.h"

#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Version trees of the test's own; the program's own tree is not linked into this test.
const QString FullInfo = QStringLiteral(":/about/full");
// Leaves out one string only, so a single missing entry can be told apart from a version tree that
// is missing altogether.
const QString NoComments = QStringLiteral(":/about/nocomments");
const QString NoInfo = QStringLiteral(":/about/absent");

const QColor Maroon(128, 0, 0);
const QColor Yellow(255, 255, 0);

// Finds a label by its object name at any depth in the box. A wrong name aborts the whole run
// through qFatal, so callers use the result without a null check.
QLabel* Label(const TfmAbout& box, const char* name) {
    auto* label = box.findChild<QLabel*>(QLatin1String(name));
    if (label == nullptr) {
        qFatal("no label %s", name);
    }
    return label;
}

// The gradient's colour at row y of the 193-pixel box.
QColor Band(int y) {
    // The multiplication comes before the integer division, and the fraction is dropped. Row 130
    // gives 255 * 130 / 193 = 171, so green is 84; the last row, 192, gives 253, so green stops at
    // 2 and never reaches 0.
    return QColor(0, 255 - 255 * y / 193, 255);
}

} // namespace

// Qt Test runs each private slot as a test, and one with a matching _data slot runs once per row
// of its table. Every test builds its own box, so closing it, scrolling it or destroying it leaves
// nothing behind for the next one.
class TestFrmAbout : public QObject {
    Q_OBJECT

private slots:
    void versionLines_data();
    void versionLines();
    void fixedTexts();
    void layout_data();
    void layout();
    void fixedDialogWithoutTitleBarButtons();
    void centredOnTheScreen();
    void fontsAndColours();
    void onlyOkTakesTheFocus();
    void keysOnOk_data();
    void keysOnOk();
    void enterClosesTheModalBoxAtOnce();
    void clickOnOkCloses();
    void escapeLeavesTheBoxOpen();
    void thanksLineScrollsFromTheBottomUntilClosed_data();
    void thanksLineScrollsFromTheBottomUntilClosed();
    void eachBoxStartsItsLineFromTheBottom();
    void destroyedWhileScrollingStepsNoMore();
    void paintsOverTheGradient();
    void titleIsRedThenBlackAndRightAligned();
    void readByAssistiveTools();

private:
    // The about box is what this suite shows.
    const guitest::ExpectDialogs aboutBoxes_;
};

void TestFrmAbout::versionLines_data() {
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("copyright");
    QTest::addColumn<QString>("comments");
    // The constant is UTF-16 text, converted here once. It is what each of the three lines must
    // show when the version tree cannot be found.
    const QString notRead = QString::fromUtf16(platform::ExeInfo::NotRead);
    QTest::newRow("with version information")
        << FullInfo << "2.0.0.0"
        << QStringLiteral("Copyright (c) 2026 Les développeurs de Voltaris") << "Freeware";
    QTest::newRow("a string missing") << NoComments << "1.9.3.7"
                                      << "Copyright (c) 2025 Un autre" << QString();
    QTest::newRow("without version information") << NoInfo << notRead << notRead << notRead;
}

void TestFrmAbout::versionLines() {
    QFETCH(QString, root);
    QFETCH(QString, version);
    QFETCH(QString, copyright);
    QFETCH(QString, comments);
    const TfmAbout box(nullptr, root);
    const std::pair<const char*, QString> lines[] = {
        {"lblVersion", version}, {"lblCopyright", copyright}, {"lblComments", comments}};
    for (const auto& [name, text] : lines) {
        const QLabel* label = Label(box, name);
        QCOMPARE(label->text(), text);
        // Fitted to its text from its left edge (the advance, and a pixel for a glyph that
        // overhangs it); the height stays.
        QCOMPARE(label->x(), 112);
        QCOMPARE(label->height(), 14);
        // The expected width is measured with the label's own font, so the check holds for any
        // text. For the empty comments line the advance is 0, and the width may be 0 to 2 pixels.
        const int advance = label->fontMetrics().horizontalAdvance(text);
        QVERIFY2(label->width() >= advance && label->width() <= advance + 2,
                 qPrintable(QStringLiteral("%1 for %2").arg(label->width()).arg(advance)));
    }
}

void TestFrmAbout::fixedTexts() {
    const TfmAbout box(nullptr, FullInfo);
    QCOMPARE(box.windowTitle(), QStringLiteral("A propos..."));
    QCOMPARE(Label(box, "lblThanks")->text(), QStringLiteral("Remerciements"));
    QCOMPARE(Label(box, "Version")->text(), QStringLiteral("Version :"));
    QCOMPARE(Label(box, "Copyright")->text(), QStringLiteral("Copyright :"));
    QCOMPARE(Label(box, "Comments")->text(), QStringLiteral("Commentaires :"));
    QCOMPARE(Label(box, "Label2")->text(), QStringLiteral("Convertisseur d'unités"));
    QCOMPARE(guitest::AboutBoxControls(&box).btnOK->text(), QStringLiteral("OK"));
    QCOMPARE(guitest::AboutBoxControls(&box).JvScrollText1->text(),
             QStringLiteral("- à la communauté JEDI"));
    // The title is rich text, so its tags are stripped before the comparison. Only the letters are
    // checked here; their colours are checked on the painted pixels in
    // titleIsRedThenBlackAndRightAligned.
    QCOMPARE(guitest::AboutBoxControls(&box).RTFLabel1->text().remove(
                 QRegularExpression(QStringLiteral("<[^>]*>"))),
             QStringLiteral("Voltaris"));
}

void TestFrmAbout::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Captions keep their place and height, and widen from the left edge rather than cut their
    // text where the substitute font sets it wider than the original.
    QTest::addColumn<bool>("caption");
    // Each rectangle is x, y, width, height within the box. Label2 is a text label too but is not
    // marked as a caption: it is right-aligned, so its rectangle has to match exactly for its text
    // to end in the right place.
    const std::tuple<const char*, QRect, bool> controls[] = {
        {"VrGradient1", {0, 0, 305, 193}, false},    {"lblThanks", {8, 144, 74, 14}, true},
        {"ProgramIcon", {16, 16, 32, 32}, false},    {"Bevel2", {16, 56, 273, 9}, false},
        {"Image1", {16, 72, 12, 12}, false},         {"Version", {32, 72, 43, 14}, true},
        {"Image2", {16, 88, 12, 12}, false},         {"Copyright", {32, 88, 52, 14}, true},
        {"Image3", {16, 104, 12, 12}, false},        {"Comments", {32, 104, 74, 14}, true},
        {"Bevel1", {8, 136, 289, 9}, false},         {"Label2", {181, 40, 108, 14}, false},
        {"RTFLabel1", {72, 8, 225, 33}, false},      {"btnOK", {216, 160, 81, 25}, false},
        {"JvScrollText1", {8, 160, 200, 25}, false},
    };
    // The object name serves both as the row's tag, which names the control in a failure, and as
    // the key for looking it up.
    for (const auto& [name, geometry, caption] : controls) {
        QTest::newRow(name) << QString::fromLatin1(name) << geometry << caption;
    }
}

void TestFrmAbout::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(bool, caption);
    TfmAbout box(nullptr, FullInfo);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const auto* control = box.findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QVERIFY(control->isVisible());
    // Everything but the captions must match its rectangle to the pixel. The rest of the test is
    // for captions only, whose width depends on the font.
    if (!caption) {
        QCOMPARE(control->geometry(), geometry);
        return;
    }
    const auto* label = qobject_cast<const QLabel*>(control);
    QCOMPARE(label->pos(), geometry.topLeft());
    QCOMPARE(label->height(), geometry.height());
    QVERIFY(label->width() >= geometry.width());
    QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    // Still clear of the value beside it.
    QVERIFY(label->geometry().right() < 112);
}

void TestFrmAbout::fixedDialogWithoutTitleBarButtons() {
    TfmAbout box(nullptr, FullInfo);
    QCOMPARE(box.objectName(), QStringLiteral("fmAbout"));
    QCOMPARE(box.size(), QSize(305, 193));
    QCOMPARE(box.minimumSize(), QSize(305, 193));
    QCOMPARE(box.maximumSize(), QSize(305, 193));
    const Qt::WindowFlags flags = box.windowFlags();
    // The window type shares bits with other types, so it is masked out and compared whole;
    // testing the Dialog flag alone would not be as strict.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // This hint turns off the default title bar decorations, leaving only those asked for by name.
    // Without it the window system could add a close button of its own.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (const Qt::WindowType button :
         {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
          Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint}) {
        QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(button, 16)));
    }
    // Equal minimum and maximum sizes make Qt clamp any resize, so asking for 400 by 300 changes
    // nothing.
    box.resize(400, 300);
    QCOMPARE(box.size(), QSize(305, 193));
}

void TestFrmAbout::centredOnTheScreen() {
    QWidget owner;
    // The owner sits small in a corner of the screen, so a box centred on its owner instead of the
    // screen would fail the check below.
    owner.setGeometry(10, 10, 120, 90);
    owner.show();
    TfmAbout box(&owner, FullInfo);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The frame is measured, title bar included. The two distances are added together, so an
    // offset of 1,0 from rounding passes while 1,1 does not.
    const QPoint offCentre = box.frameGeometry().center() - box.screen()->geometry().center();
    QVERIFY2(offCentre.manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void TestFrmAbout::fontsAndColours() {
    const TfmAbout box(nullptr, FullInfo);
    // "Arial" and "MS Sans Serif", asked for by the font that draws them.
    QCOMPARE(box.font().family(), QStringLiteral("Liberation Sans"));
    // pixelSize() returns -1 for a font sized in points, so this also shows that the size is set
    // in pixels and does not vary with the screen's resolution.
    QCOMPARE(box.font().pixelSize(), 11);

    const std::pair<const char*, QColor> colours[] = {
        {"lblThanks", Maroon},
        {"Version", Maroon},
        {"Copyright", Maroon},
        {"Comments", Maroon},
        {"Label2", box.palette().color(QPalette::WindowText)},
        {"lblVersion", Yellow},
        {"lblCopyright", Yellow},
        {"lblComments", Yellow},
    };
    for (const auto& [name, colour] : colours) {
        const QLabel* label = Label(box, name);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
        QCOMPARE(label->font().family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(label->font().pixelSize(), 11);
        QVERIFY(!label->font().bold());
        // A label that filled its background would hide the gradient behind its text;
        // paintsOverTheGradient checks the same thing on the pixels.
        QVERIFY(!label->autoFillBackground());
    }
    QCOMPARE(Label(box, "Label2")->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    QCOMPARE(guitest::AboutBoxControls(&box).RTFLabel1->font().family(),
             QStringLiteral("Liberation Sans"));
    QCOMPARE(guitest::AboutBoxControls(&box).RTFLabel1->font().pixelSize(), 24);
    QVERIFY(guitest::AboutBoxControls(&box).RTFLabel1->font().bold());

    QCOMPARE(guitest::AboutBoxControls(&box).JvScrollText1->font().family(),
             QStringLiteral("Liberation Sans"));
    QCOMPARE(guitest::AboutBoxControls(&box).JvScrollText1->font().pixelSize(), 11);
    QCOMPARE(guitest::AboutBoxControls(&box).JvScrollText1->textColor(), QColor(0, 255, 255));
    QCOMPARE(guitest::AboutBoxControls(&box).JvScrollText1->backgroundColor(), QColor(0, 0, 255));
}

void TestFrmAbout::onlyOkTakesTheFocus() {
    const TfmAbout box(nullptr, FullInfo);
    QVERIFY(guitest::AboutBoxControls(&box).btnOK->isDefault());
    QCOMPARE(guitest::AboutBoxControls(&box).btnOK->focusPolicy(), Qt::StrongFocus);
    // The search goes through all descendants, so a widget nested inside a control is held to the
    // rule as well. With OK alone taking the focus, the keys tested below reach it without any
    // tabbing.
    for (const QWidget* child : box.findChildren<QWidget*>()) {
        if (child != guitest::AboutBoxControls(&box).btnOK) {
            QVERIFY2(child->focusPolicy() == Qt::NoFocus, qPrintable(child->objectName()));
        }
    }
}

void TestFrmAbout::keysOnOk_data() {
    QTest::addColumn<int>("key");
    // Qt gives the main Enter key and the keypad's two different key codes, so a handler that
    // knows only one of them would fail a row.
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad") << int(Qt::Key_Enter);
    // Space presses whichever button has the focus, while Enter works through the default button,
    // so this row exercises a different path.
    QTest::newRow("Space") << int(Qt::Key_Space);
}

void TestFrmAbout::keysOnOk() {
    QFETCH(int, key);
    TfmAbout box(nullptr, FullInfo);
    box.show();
    // Waiting for exposure would not be enough: focusWidget() stays null until the window is
    // active, and the key is sent to that widget.
    QVERIFY(QTest::qWaitForWindowActive(&box));
    QCOMPARE(QApplication::focusWidget(), guitest::AboutBoxControls(&box).btnOK);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QVERIFY(!box.isVisible());
    // Hiding alone would not tell acceptance from rejection, so the dialog's result is checked
    // too.
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QVERIFY(!guitest::AboutBoxControls(&box).JvScrollText1->isActive());
}

void TestFrmAbout::enterClosesTheModalBoxAtOnce() {
    TfmAbout box(nullptr, FullInfo);
    QPointer<QWidget> focused;
    // exec() blocks until the box closes, so the key press is queued beforehand and runs inside
    // the event loop that exec() starts. The box is the timer's context, so the callback cannot
    // run after it is destroyed.
    QTimer::singleShot(0, &box, [&] {
        // If no widget gets the focus in time, the box is rejected. exec() then returns Rejected
        // and the test fails instead of hanging.
        if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; })) {
            box.reject();
            return;
        }
        focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused.data() : &box, Qt::Key_Return);
    });
    QCOMPARE(box.exec(), int(QDialog::Accepted));
    QCOMPARE(focused.data(), guitest::AboutBoxControls(&box).btnOK);
    QVERIFY(!guitest::AboutBoxControls(&box).JvScrollText1->isActive());
}

void TestFrmAbout::clickOnOkCloses() {
    TfmAbout box(nullptr, FullInfo);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // A real press and release at the button's centre, which needs the window exposed but not
    // active.
    QTest::mouseClick(guitest::AboutBoxControls(&box).btnOK, Qt::LeftButton);
    QVERIFY(!box.isVisible());
    QCOMPARE(box.result(), int(QDialog::Accepted));
}

void TestFrmAbout::escapeLeavesTheBoxOpen() {
    // The box has no cancel button: only OK closes it.
    TfmAbout box(nullptr, FullInfo);
    box.show();
    QVERIFY(QTest::qWaitForWindowActive(&box));
    // QDialog rejects itself on Escape by default, so this checks that the box departs from that.
    // The thanks line must go on scrolling as well, as the box is still in use.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(box.isVisible());
    QVERIFY(guitest::AboutBoxControls(&box).JvScrollText1->isActive());
}

void TestFrmAbout::thanksLineScrollsFromTheBottomUntilClosed_data() {
    QTest::addColumn<bool>("byOk");
    QTest::newRow("closed by OK") << true;
    QTest::newRow("closed by the window system") << false;
}

void TestFrmAbout::thanksLineScrollsFromTheBottomUntilClosed() {
    QFETCH(bool, byOk);
    TfmAbout box(nullptr, FullInfo);
    platform::ScrollText* line = guitest::AboutBoxControls(&box).JvScrollText1;
    // The position equals the control's height of 25, so the text starts just below the visible
    // area. The line is already active before the box is shown.
    QCOMPARE(line->position(), 25);
    QVERIFY(line->isActive());

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // A short interval lets the line move soon, and the check below keeps running the event loop
    // until it has.
    line->setInterval(5);
    QTRY_VERIFY(line->position() < 25);

    // Both ways out must stop the line: the button accepts the dialog, while close() goes through
    // the close event.
    if (byOk) {
        guitest::AboutBoxControls(&box).btnOK->click();
    } else {
        box.close();
    }
    QVERIFY(!box.isVisible());
    QVERIFY(!line->isActive());
    // Nothing is left that could step the line once the box is destroyed.
    QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(line).isEmpty());
    const int stoppedAt = line->position();
    // Thirty milliseconds is about six intervals of 5, enough for a timer still running to show
    // itself by moving the line.
    QTest::qWait(30);
    QCOMPARE(line->position(), stoppedAt);
}

void TestFrmAbout::eachBoxStartsItsLineFromTheBottom() {
    // The second pass would start at 13 instead of 25 if the position outlived its box.
    for (int showing = 0; showing < 2; ++showing) {
        auto box = std::make_unique<TfmAbout>(nullptr, FullInfo);
        QCOMPARE(guitest::AboutBoxControls(box.get()).JvScrollText1->position(), 25);
        // Each step moves the line up one pixel, so 12 steps take it from 25 to 13. The event loop
        // does not run in between, so the line's own timer cannot add steps.
        for (int i = 0; i < 12; ++i) {
            guitest::AboutBoxControls(box.get()).JvScrollText1->step();
        }
        QCOMPARE(guitest::AboutBoxControls(box.get()).JvScrollText1->position(), 13);
        guitest::AboutBoxControls(box.get()).btnOK->click();
    }
}

void TestFrmAbout::destroyedWhileScrollingStepsNoMore() {
    auto box = std::make_unique<TfmAbout>(nullptr, FullInfo);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));
    // The QPointer turns null when the line is destroyed, which shows below that the box owns it
    // and takes it along.
    QPointer<platform::ScrollText> line = guitest::AboutBoxControls(box.get()).JvScrollText1;
    line->setInterval(1);
    // Below 20 means at least six steps from 25, so the line is well under way when the box is
    // destroyed without being closed first.
    QTRY_VERIFY(line->position() < 20);
    box.reset();
    QVERIFY(line.isNull());
    // Any step still queued for the destroyed line would run here.
    QTest::qWait(20);
}

void TestFrmAbout::paintsOverTheGradient() {
    TfmAbout box(nullptr, FullInfo);
    // Stopping the line before the picture is taken keeps its text at the start position, clear of
    // the background pixel checked at the end.
    guitest::AboutBoxControls(&box).JvScrollText1->stop();
    const QImage image = box.grab().toImage();
    // The picture has exactly one pixel per unit of layout, so the coordinates below can be read
    // straight off the layout table.
    QCOMPARE(image.size(), QSize(305, 193));

    // The gradient, where nothing covers it and through the labels' empty rows.
    QCOMPARE(image.pixelColor(0, 0), Band(0));
    QCOMPARE(image.pixelColor(304, 130), Band(130));
    // Row 85 is the last one of the Version caption (72 + 14 - 1), and row 53 below is the last
    // one of Label2 (40 + 14 - 1). Both lie inside a label but under its letters.
    QCOMPARE(image.pixelColor(34, 85), Band(85));
    QCOMPARE(image.pixelColor(190, 53), Band(53));
    // The rules: shadow over highlight.
    QCOMPARE(image.pixelColor(100, 56).rgb(), box.palette().color(QPalette::Dark).rgb());
    QCOMPARE(image.pixelColor(100, 57).rgb(), box.palette().color(QPalette::Light).rgb());
    // The control is nine pixels high but draws only two rows; from the third on, the gradient
    // shows again.
    QCOMPARE(image.pixelColor(100, 58), Band(58));
    QCOMPARE(image.pixelColor(290, 136).rgb(), box.palette().color(QPalette::Dark).rgb());
    // The bullets: a raised red button.
    for (const int top : {72, 88, 104}) {
        // Each bullet is 12 pixels square, so its corners are at columns 16 and 27 and at rows top
        // and top + 11: light at the upper left, dark at the lower right, pure red inside.
        QCOMPARE(image.pixelColor(16, top), QColor(255, 200, 200));
        QCOMPARE(image.pixelColor(27, top + 11), QColor(96, 16, 0));
        QCOMPARE(image.pixelColor(21, top + 5), QColor(255, 0, 0));
    }
    // The icon covers its square; the thanks line's background covers its area.
    QVERIFY(image.pixelColor(32, 32) != Band(32));
    // The last column (8 + 200 - 1) and first row of the thanks line, a corner that its background
    // must reach.
    QCOMPARE(image.pixelColor(207, 160), QColor(0, 0, 255));
}

void TestFrmAbout::titleIsRedThenBlackAndRightAligned() {
    TfmAbout box(nullptr, FullInfo);
    const QImage title =
        box.grab().toImage().copy(guitest::AboutBoxControls(&box).RTFLabel1->geometry());
    // Each range starts out empty, with its left end past the picture and its right end at -1, so
    // a right end of 0 or more proves that the colour was found.
    int redLeft = title.width(), redRight = -1, blackLeft = title.width(), blackRight = -1;
    for (int y = 0; y < title.height(); ++y) {
        for (int x = 0; x < title.width(); ++x) {
            const QColor pixel = title.pixelColor(x, y);
            // The thresholds skip the blended pixels at the edges of the letters. The gradient's
            // blue is 255 in every row, so the background counts as neither red nor black.
            if (pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60) {
                redLeft = std::min(redLeft, x);
                redRight = std::max(redRight, x);
            } else if (pixel.red() < 60 && pixel.green() < 60 && pixel.blue() < 60) {
                blackLeft = std::min(blackLeft, x);
                blackRight = std::max(blackRight, x);
            }
        }
    }
    QVERIFY(redRight >= 0);
    QVERIFY(blackRight >= 0);
    // "Volt" in red, then "aris" in black, ending at the right edge of the box.
    QVERIFY(redRight < blackLeft);
    // The picture is 225 pixels wide, so the last black pixel must be at column 221 or beyond; the
    // slack allows for the space after the final letter.
    QVERIFY(blackRight >= title.width() - 4);
    // A third of the width is 75. A left-aligned title would have its first red pixel near column
    // 0 and fail here.
    QVERIFY(redLeft > title.width() / 3);
}

// Every text of the box, the icon and the OK button are there for a screen reader, each in its
// role, and each caption names the value beside it.
void TestFrmAbout::readByAssistiveTools() {
    TfmAbout box(nullptr, FullInfo);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    const struct {
        QWidget* control;
        QAccessible::Role role;
        const char* name;
    } cases[] = {
        {&box, QAccessible::Dialog, "A propos..."},
        {guitest::AboutBoxControls(&box).RTFLabel1, QAccessible::StaticText, "Voltaris"},
        {guitest::AboutBoxControls(&box).Label2, QAccessible::StaticText, "Convertisseur d'unités"},
        {guitest::AboutBoxControls(&box).ProgramIcon, QAccessible::Graphic, "Icône de Voltaris"},
        {guitest::AboutBoxControls(&box).Version, QAccessible::StaticText, "Version :"},
        {guitest::AboutBoxControls(&box).lblVersion, QAccessible::StaticText, "2.0.0.0"},
        {guitest::AboutBoxControls(&box).Comments, QAccessible::StaticText, "Commentaires :"},
        {guitest::AboutBoxControls(&box).lblComments, QAccessible::StaticText, "Freeware"},
        {guitest::AboutBoxControls(&box).lblThanks, QAccessible::StaticText, "Remerciements"},
        {guitest::AboutBoxControls(&box).JvScrollText1, QAccessible::StaticText,
         "- à la communauté JEDI"},
        {guitest::AboutBoxControls(&box).btnOK, QAccessible::Button, "OK"},
    };
    for (const auto& c : cases) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(c.control);
        QVERIFY(iface != nullptr);
        QCOMPARE(iface->role(), c.role);
        // The names hold accented letters stored as UTF-8, so they are decoded as such before the
        // comparison.
        QCOMPARE(iface->text(QAccessible::Name), QString::fromUtf8(c.name));
    }
    QAccessibleInterface* ok =
        QAccessible::queryAccessibleInterface(guitest::AboutBoxControls(&box).btnOK);
    QVERIFY(ok->state().focused);
    QVERIFY(ok->state().defaultButton);
    // The button must also offer a press action, so that an assistive tool can close the box
    // without sending a key or a click.
    QVERIFY(ok->actionInterface() != nullptr);
    QVERIFY(
        ok->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));

    QAccessibleInterface* version =
        QAccessible::queryAccessibleInterface(guitest::AboutBoxControls(&box).lblVersion);
    bool labelled = false;
    // A value may have several relations, so one match with its caption is enough; with none at
    // all, labelled stays false and the test fails.
    for (const auto& [other, relation] : version->relations(QAccessible::Label)) {
        labelled = labelled || other == QAccessible::queryAccessibleInterface(
                                            guitest::AboutBoxControls(&box).Version);
    }
    QVERIFY(labelled);
}

// The test class is declared in a .cpp file with Q_OBJECT, so its generated meta-object code has
// to be included at the end, after the class is complete.
VOLTARIS_GUI_TEST_MAIN(TestFrmAbout)
#include "frmAbout_test.moc"
