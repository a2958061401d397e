// SPDX-License-Identifier: MIT
// Tests of the arrow indicator: the frame each state selects, its recolouring, the left-out white
// and the redraw on every change.
#include "platform/controls/ArrowIndicator.h"

#include "support/GuiTestFixture.h"
#include "support/LoadedLibraries.h"

#include <QAccessible>
#include <QFile>
#include <QImage>
#include <QPainter>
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
    void sharpOnDenserScreens_data();
    void sharpOnDenserScreens();
    void accessibleNameAndDescription();
};

// First, while nothing in this process has read a picture yet: the glyphs are read as PNG without
// Qt loading every image format plugin to ask it about them.
void TestArrowIndicator::readsNoImagePlugin() {
    platform::ArrowIndicator arrow;
    QVERIFY(!arrow.currentFrame().isNull());
    const std::optional<bool> pluginLoaded = LibraryLoaded("/imageformats/");
    if (!pluginLoaded) {
        QSKIP("this system does not list the libraries of a process");
    }
    QVERIFY(!*pluginLoaded);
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

void TestArrowIndicator::sharpOnDenserScreens_data() {
    QTest::addColumn<double>("ratio");
    QTest::addColumn<int>("direction");
    QTest::newRow("twice, right") << 2.0 << int(platform::ArrowIndicator::pdRight);
    QTest::newRow("twice, up") << 2.0 << int(platform::ArrowIndicator::pdUp);
    QTest::newRow("one and a half, left") << 1.5 << int(platform::ArrowIndicator::pdLeft);
    QTest::newRow("one and a half, down") << 1.5 << int(platform::ArrowIndicator::pdDown);
}

// On a denser screen the arrow is drawn at the screen's own resolution, in its colours: the same
// shape as the glyph, with smooth slanted edges rather than the glyph's pixels blown up.
void TestArrowIndicator::sharpOnDenserScreens() {
    QFETCH(double, ratio);
    QFETCH(int, direction);
    platform::ArrowIndicator arrow;
    arrow.resize(41, 41);
    arrow.setDirection(platform::ArrowIndicator::Direction(direction));
    arrow.setPaletteHigh(red);
    const QImage glyph = arrow.currentFrame();

    QImage image(qRound(41 * ratio), qRound(41 * ratio), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(ratio);
    {
        QPainter painter(&image);
        arrow.draw(painter);
    }
    // The frame's place in the control, in the screen's pixels.
    const QPointF origin((41 - glyph.width()) / 2, (41 - glyph.height()) / 2);
    const auto at = [&](double x, double y) {
        return image.pixelColor(((origin + QPointF(x, y)) * ratio).toPoint());
    };
    // The middle of the shaft is the lit colour; the corners around the arrow stay empty.
    QCOMPARE(at(glyph.width() / 2.0, glyph.height() / 2.0), red);
    QCOMPARE(at(0.2, 0.2).alpha(), 0);
    QCOMPARE(at(glyph.width() - 0.2, glyph.height() - 0.2).alpha(), 0);

    // As much fill as the glyph has, scaled by the area (the pixels along its edges, shared with
    // the black ring, aside), and no pixel of the glyph's own greens.
    const auto counts = Census(image);
    const double fill = Census(glyph).value(red.rgb());
    const double scaledFill = counts.value(red.rgb()) / (ratio * ratio);
    QVERIFY2(scaledFill > 0.8 * fill && scaledFill < 1.1 * fill,
             qPrintable(QStringLiteral("%1 against %2").arg(scaledFill).arg(fill)));
    QCOMPARE(counts.value(lime.rgb()), 0);
    QCOMPARE(counts.value(green.rgb()), 0);
    // The slanted edges of the head are smoothed: colours between the outline's and the
    // background's, which a picture blown up pixel by pixel would not have.
    int blended = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.key() != 0 && it.key() != red.rgb() && it.key() != grey.rgb() &&
            it.key() != black.rgb()) {
            blended += it.value();
        }
    }
    QVERIFY(blended > 10);
    if (ratio == 2.0) {
        // Twice the density: the outline and the black ring are two pixels each, exactly.
        const bool across = direction == platform::ArrowIndicator::pdRight;
        const QPoint tail = across ? QPoint(0, 13) : QPoint(13, 27);
        const QPoint inward = across ? QPoint(1, 0) : QPoint(0, -1);
        const QPoint start =
            ((origin + QPointF(tail)) * 2).toPoint() + (across ? QPoint(0, 1) : QPoint(1, 1));
        const QColor ring[] = {grey, grey, black, black, red};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(image.pixelColor(start + i * inward), ring[i]);
        }
    }
}

void TestArrowIndicator::accessibleNameAndDescription() {
    platform::ArrowIndicator arrow;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&arrow);
    QVERIFY(iface != nullptr);
    QCOMPARE(iface->role(), QAccessible::Graphic);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("flèche vers la droite"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("allumée"));
    arrow.setDirection(platform::ArrowIndicator::pdUp);
    arrow.setActive(false);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("flèche vers le haut"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("éteinte"));
    // The window's own words come first.
    arrow.setAccessibleName(QStringLiteral("conversion de gauche à droite"));
    arrow.setAccessibleDescription(QStringLiteral("conversion avec erreur"));
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("conversion de gauche à droite"));
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("conversion avec erreur"));
}

VOLTARIS_GUI_TEST_MAIN(TestArrowIndicator)
#include "ArrowIndicator_test.moc"
