// SPDX-License-Identifier: MIT
// Tests of the arrow indicator: the frame each state selects, its recolouring, the left-out white
// and the redraw on every change.
#include "ArrowIndicator.h"

#include "GuiTestFixture.h"

#include <QFile>
#include <QImage>
#include <QTest>

namespace {

const QColor grey(128, 128, 128);
const QColor black(0, 0, 0);
const QColor green(0, 128, 0);
const QColor lime(0, 255, 0);
const QColor red(255, 0, 0);
const QColor navy(0, 0, 128);

// Counts the pixels of each colour in an image; transparent pixels count as "none".
QMap<QRgb, int> Census(const QImage& image) {
    QMap<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            ++counts[colour.alpha() == 0 ? 0u : colour.rgb()];
        }
    }
    return counts;
}

} // namespace

class TestArrowIndicator : public QObject {
    Q_OBJECT

private slots:
    void readsNoImagePlugin();
    void frames_data();
    void frames();
    void pointsTheWayItSays_data();
    void pointsTheWayItSays();
    void redrawsOnEveryChange();
};

// First, while nothing in this process has read a picture yet: the glyphs are read as PNG without
// Qt loading every image format plugin to ask it about them.
void TestArrowIndicator::readsNoImagePlugin() {
    platform::ArrowIndicator arrow;
    QVERIFY(!arrow.currentFrame().isNull());
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY(!maps.readAll().contains("/imageformats/"));
}

void TestArrowIndicator::frames_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QSize>("size");
    QTest::newRow("left") << int(platform::ArrowIndicator::pdLeft) << QSize(28, 27);
    QTest::newRow("right") << int(platform::ArrowIndicator::pdRight) << QSize(28, 27);
    QTest::newRow("up") << int(platform::ArrowIndicator::pdUp) << QSize(27, 28);
    QTest::newRow("down") << int(platform::ArrowIndicator::pdDown) << QSize(27, 28);
}

void TestArrowIndicator::frames() {
    QFETCH(int, direction);
    QFETCH(QSize, size);
    platform::ArrowIndicator arrow;
    arrow.setDirection(platform::ArrowIndicator::Direction(direction));
    arrow.setPaletteLow(navy);
    arrow.setPaletteHigh(red);

    // Lit: the lime fill takes the lit colour; the outline stays; white is left out.
    arrow.setActive(true);
    QImage frame = arrow.currentFrame();
    QCOMPARE(frame.size(), size);
    auto counts = Census(frame);
    QVERIFY(counts.value(red.rgb()) > 100);
    QVERIFY(counts.value(grey.rgb()) > 40);
    QVERIFY(counts.value(black.rgb()) > 40);
    QVERIFY(counts.value(0) > 100);
    QCOMPARE(counts.value(lime.rgb()), 0);
    QCOMPARE(counts.value(green.rgb()), 0);
    QCOMPARE(counts.value(navy.rgb()), 0);
    QCOMPARE(counts.size(), 4);
    const int fill = counts.value(red.rgb());
    // The centre is always inside the shaft.
    QCOMPARE(frame.pixelColor(size.width() / 2, size.height() / 2), red);

    // Unlit: the other frame, the same shape, its green fill in the unlit colour.
    arrow.setActive(false);
    frame = arrow.currentFrame();
    counts = Census(frame);
    QCOMPARE(counts.value(navy.rgb()), fill);
    QCOMPARE(counts.value(red.rgb()), 0);
    QCOMPARE(counts.size(), 4);
}

void TestArrowIndicator::pointsTheWayItSays_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QPoint>("point"); // the tip, on the frame's edge
    QTest::addColumn<QPoint>("tail");  // the middle of the shaft's end, opposite
    QTest::newRow("left") << int(platform::ArrowIndicator::pdLeft) << QPoint(0, 13)
                          << QPoint(27, 13);
    QTest::newRow("right") << int(platform::ArrowIndicator::pdRight) << QPoint(27, 13)
                           << QPoint(0, 13);
    QTest::newRow("up") << int(platform::ArrowIndicator::pdUp) << QPoint(13, 0) << QPoint(13, 27);
    QTest::newRow("down") << int(platform::ArrowIndicator::pdDown) << QPoint(13, 27)
                          << QPoint(13, 0);
}

void TestArrowIndicator::pointsTheWayItSays() {
    QFETCH(int, direction);
    QFETCH(QPoint, point);
    QFETCH(QPoint, tail);
    platform::ArrowIndicator arrow;
    arrow.setDirection(platform::ArrowIndicator::Direction(direction));
    const QImage frame = arrow.currentFrame();
    // The tip is a lone outline pixel; the shaft's end is outlined across 15 pixels.
    QCOMPARE(frame.pixelColor(point), grey);
    QCOMPARE(frame.pixelColor(tail), grey);
    const bool across = point.y() == 13;
    const QPoint step = across ? QPoint(0, 1) : QPoint(1, 0);
    QCOMPARE(frame.pixelColor(point + step).alpha(), 0);
    QCOMPARE(frame.pixelColor(tail + 7 * step), grey);
    QCOMPARE(frame.pixelColor(tail + 8 * step).alpha(), 0);
}

void TestArrowIndicator::redrawsOnEveryChange() {
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, navy);
    window.setPalette(palette);
    window.resize(100, 100);
    auto* arrow = new platform::ArrowIndicator(&window);
    arrow->setGeometry(10, 10, 41, 41);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // The frame sits centred: 28 x 27 in 41 x 41 leaves 6 and 7 px around it.
    const QPoint centre(6 + 14, 7 + 13);
    const auto shown = [&](QPoint at) {
        return window.grab().toImage().pixelColor(at + QPoint(10, 10));
    };
    QCOMPARE(shown(centre), lime);
    QCOMPARE(shown(QPoint(1, 1)), navy); // white left out: the window shows through
    arrow->setPaletteHigh(red);
    QCOMPARE(shown(centre), red);
    arrow->setActive(false);
    QCOMPARE(shown(centre), green);
    arrow->setPaletteLow(QColor(0, 0, 255));
    QCOMPARE(shown(centre), QColor(0, 0, 255));
    arrow->setActive(true);
    arrow->setDirection(platform::ArrowIndicator::pdLeft);
    QCOMPARE(shown(centre), red);
    // Pointing left, the right end is the shaft's: the right-pointing tip's pixel is now empty.
    QCOMPARE(shown(QPoint(6 + 27, 7 + 2)), navy);
    QCOMPARE(shown(QPoint(6 + 0, 7 + 13)), grey);
}

VOLTARIS_GUI_TEST_MAIN(TestArrowIndicator)
#include "ArrowIndicator_test.moc"
