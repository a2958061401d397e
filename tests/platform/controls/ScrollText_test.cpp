// SPDX-License-Identifier: MIT
// Tests of the scrolling text: the step rule, start and stop, and dragging with its wrap rules.
#include "platform/controls/ScrollText.h"

#include "support/GuiTestFixture.h"

#include <QImage>
#include <QTest>

#include <memory>

namespace {

// The thanks line as the about box sets it up: 25 pixels high, one line of text.
std::unique_ptr<platform::ScrollText> MakeScrollText() {
    auto text = std::make_unique<platform::ScrollText>();
    text->setGeometry(0, 0, 200, 25);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    text->setFont(font);
    text->setText(QStringLiteral("- à la communauté JEDI"));
    return text;
}

void Steps(platform::ScrollText& text, int count) {
    for (int i = 0; i < count; ++i) {
        text.step();
    }
}

} // namespace

class TestScrollText : public QObject {
    Q_OBJECT

private slots:
    void scrollStartsJustBelowTheArea();
    void scrollRisesLeavesAndWraps();
    void stopAndStartKeepThePosition();
    void runningTimerSteps();
    void dragFollowsThePointerAndWraps_data();
    void dragFollowsThePointerAndWraps();
    void dragUpToItsHeightAboveKeepsFollowing();
    void dragHoldsTheStepsUntilRelease();
    void dragOfAStoppedLineLeavesItStopped();
    void pressBesideTheTextDoesNotDrag();
    void scrollPaintsTheLineOnItsBackground();
};

void TestScrollText::scrollStartsJustBelowTheArea() {
    const auto text = MakeScrollText();
    QCOMPARE(text->position(), 25);
    QVERIFY(!text->isActive());
    // The block is one line: taller than nothing, well under two lines of the area.
    QVERIFY(text->blockHeight() > 0);
    QVERIFY(text->blockHeight() < 25);
}

void TestScrollText::scrollRisesLeavesAndWraps() {
    const auto text = MakeScrollText();
    const int h = text->blockHeight();

    // 25 steps bring the block's top from below the bottom edge to the top edge.
    Steps(*text, 24);
    QCOMPARE(text->position(), 1);
    text->step();
    QCOMPARE(text->position(), 0);

    // As many steps as the block is high take it out through the top edge.
    Steps(*text, h - 1);
    QCOMPARE(text->position(), -(h - 1));
    text->step();
    QCOMPARE(text->position(), -h);

    // It goes one row further, so that an empty row lies below it, then comes back at the bottom.
    text->step();
    QCOMPARE(text->position(), -h - 1);
    text->step();
    QCOMPARE(text->position(), 25);
    text->step();
    QCOMPARE(text->position(), 24);
}

void TestScrollText::stopAndStartKeepThePosition() {
    const auto text = MakeScrollText();
    text->start();
    QVERIFY(text->isActive());
    Steps(*text, 7);
    text->stop();
    QVERIFY(!text->isActive());
    QCOMPARE(text->position(), 18);
    text->start();
    text->start();
    QVERIFY(text->isActive());
    QCOMPARE(text->position(), 18);
    text->stop();
    text->stop();
    QVERIFY(!text->isActive());
    QCOMPARE(text->position(), 18);
}

void TestScrollText::runningTimerSteps() {
    const auto text = MakeScrollText();
    text->setInterval(5);
    text->start();
    QTRY_VERIFY(text->position() <= 20);
    text->stop();
    const int stoppedAt = text->position();
    QTest::qWait(50);
    QCOMPARE(text->position(), stoppedAt);
}

void TestScrollText::dragFollowsThePointerAndWraps_data() {
    // The block's top stands at row 5; the pointer grabs it at row 8 and moves by `by` rows.
    // `expected` is the new top; with `aboveTop` set it is minus the block's height instead.
    QTest::addColumn<int>("by");
    QTest::addColumn<int>("expected");
    QTest::addColumn<bool>("aboveTop");
    QTest::newRow("up a little") << -4 << 1 << false;
    QTest::newRow("down a little") << 12 << 17 << false;
    QTest::newRow("down to the bottom edge") << 20 << 25 << false;
    QTest::newRow("below the area: just above the top edge") << 21 << 0 << true;
    QTest::newRow("more than its height above: bottom edge") << -80 << 25 << false;
}

void TestScrollText::dragFollowsThePointerAndWraps() {
    QFETCH(int, by);
    QFETCH(int, expected);
    QFETCH(bool, aboveTop);
    const auto text = MakeScrollText();
    Steps(*text, 20);
    QCOMPARE(text->position(), 5);

    QTest::mousePress(text.get(), Qt::LeftButton, {}, QPoint(4, 8));
    QVERIFY(text->isDragging());
    QTest::mouseMove(text.get(), QPoint(4, 8 + by));
    QCOMPARE(text->position(), aboveTop ? -text->blockHeight() : expected);
    QTest::mouseRelease(text.get(), Qt::LeftButton, {}, QPoint(4, 8 + by));
    QVERIFY(!text->isDragging());
}

void TestScrollText::dragUpToItsHeightAboveKeepsFollowing() {
    const auto text = MakeScrollText();
    const int h = text->blockHeight();
    Steps(*text, 20);
    QTest::mousePress(text.get(), Qt::LeftButton, {}, QPoint(4, 8));
    // Exactly its height above the area: still follows; one row more: wraps to the bottom edge.
    QTest::mouseMove(text.get(), QPoint(4, 8 - 5 - h));
    QCOMPARE(text->position(), -h);
    QTest::mouseMove(text.get(), QPoint(4, 8 - 5 - h - 1));
    QCOMPARE(text->position(), 25);
    // After the jump the text goes on following the pointer's moves from the bottom edge.
    QTest::mouseMove(text.get(), QPoint(4, 8 - 5 - h - 4));
    QCOMPARE(text->position(), 22);
    QTest::mouseRelease(text.get(), Qt::LeftButton, {}, QPoint(4, 8 - 5 - h - 4));
}

void TestScrollText::dragHoldsTheStepsUntilRelease() {
    const auto text = MakeScrollText();
    Steps(*text, 20);
    text->setInterval(5);
    text->start();
    text->stop();
    text->start();
    const int grabbedAt = text->position();
    QTest::mousePress(text.get(), Qt::LeftButton, {}, QPoint(4, grabbedAt + 2));
    QVERIFY(!text->isActive());
    QTest::mouseMove(text.get(), QPoint(4, grabbedAt + 2 + 6));
    QCOMPARE(text->position(), grabbedAt + 6);
    QTest::qWait(40);
    QCOMPARE(text->position(), grabbedAt + 6);

    // Release starts the steps again from where the text was left.
    QTest::mouseRelease(text.get(), Qt::LeftButton, {}, QPoint(4, grabbedAt + 8));
    QVERIFY(text->isActive());
    QTRY_VERIFY(text->position() < grabbedAt + 6);
}

void TestScrollText::dragOfAStoppedLineLeavesItStopped() {
    const auto text = MakeScrollText();
    Steps(*text, 20);
    QTest::mousePress(text.get(), Qt::LeftButton, {}, QPoint(4, 8));
    QTest::mouseMove(text.get(), QPoint(4, 10));
    QTest::mouseRelease(text.get(), Qt::LeftButton, {}, QPoint(4, 10));
    QVERIFY(!text->isActive());
    QCOMPARE(text->position(), 7);
}

void TestScrollText::pressBesideTheTextDoesNotDrag() {
    const auto text = MakeScrollText();
    Steps(*text, 20);
    text->start();
    // Right of the text's end, and below the block.
    for (const QPoint point : {QPoint(text->blockWidth() + 5, 8), QPoint(4, 23)}) {
        QTest::mousePress(text.get(), Qt::LeftButton, {}, point);
        QVERIFY(!text->isDragging());
        QVERIFY(text->isActive());
        QTest::mouseRelease(text.get(), Qt::LeftButton, {}, point);
    }
}

void TestScrollText::scrollPaintsTheLineOnItsBackground() {
    const auto text = MakeScrollText();
    text->setTextColor(QColor(0, 255, 255));
    text->setBackgroundColor(QColor(0, 0, 255));
    Steps(*text, 20);
    const QImage image = text->grab().toImage();
    int textPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (y < 5 || x > text->blockWidth()) {
                QCOMPARE(pixel, QColor(0, 0, 255));
            } else if (pixel != QColor(0, 0, 255)) {
                ++textPixels;
            }
        }
    }
    QVERIFY(textPixels > 20);
}

VOLTARIS_GUI_TEST_MAIN(TestScrollText)
#include "ScrollText_test.moc"
