// SPDX-License-Identifier: MIT
// Tests of the tab strip: the selected tab's colours and caption place, the scroller at the right
// end, and a click that selects without effect elsewhere.
#include "platform/controls/TabStrip.h"

#include "support/GuiTestFixture.h"

#include <QFontInfo>
#include <QImage>
#include <QTest>

namespace {

const QColor navy(0, 0, 128);
const QColor blue(0, 0, 255);
const QColor purple(128, 0, 128);

// Whether the area holds ink of the caption: yellow, or yellow blended by antialiasing into the
// purple, which no other colour of the strip comes near.
bool HoldsCaptionInk(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.green() > 160 && pixel.blue() < 100) {
                return true;
            }
        }
    }
    return false;
}

} // namespace

class TestTabStrip : public QObject {
    Q_OBJECT

private slots:
    void selectedTabLook();
    void clickSelectsOnly();
};

void TestTabStrip::selectedTabLook() {
    platform::TabStrip strip;
    strip.resize(537, 21);
    strip.setTabs({QStringLiteral("Electrique")});
    strip.setTabIndex(0);
    QCOMPARE(QFontInfo(strip.font()).family(), QStringLiteral("Liberation Sans"));
    QCOMPARE(strip.font().pixelSize(), 11);

    const QImage image = strip.grab().toImage();
    const QRect tab = strip.tabRect(0);
    QCOMPARE(tab.topLeft(), QPoint(0, 0));
    QCOMPARE(tab.height(), 21);
    QCOMPARE(image.pixelColor(tab.topLeft()), blue);       // the border
    QCOMPARE(image.pixelColor(tab.left() + 2, 1), purple); // the fill, left of the caption
    // The caption is yellow, wholly inside the tab and not before 8 px in and 2 px down.
    QVERIFY(HoldsCaptionInk(image, tab.adjusted(8, 2, -1, -1)));
    QVERIFY(!HoldsCaptionInk(image, QRect(tab.left(), 0, 8, 21)));
    QVERIFY(!HoldsCaptionInk(image, QRect(tab.left(), 0, tab.width(), 2)));
    // Beyond the tab the strip is navy, up to the scroller at the right end.
    QCOMPARE(image.pixelColor(tab.right() + 5, 10), navy);
    const QRect scroller = strip.scrollerRect();
    QCOMPARE(scroller.right(), 536);
    QVERIFY(scroller.left() > tab.right());
    QVERIFY(image.pixelColor(scroller.center()) != navy);
}

void TestTabStrip::clickSelectsOnly() {
    platform::TabStrip strip;
    strip.resize(537, 21);
    strip.setTabs({QStringLiteral("Electrique")});
    QCOMPARE(strip.tabIndex(), -1);
    strip.show();
    QVERIFY(QTest::qWaitForWindowExposed(&strip));
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.scrollerRect().center());
    QCOMPARE(strip.tabIndex(), -1);
    QTest::mouseClick(&strip, Qt::LeftButton, {}, strip.tabRect(0).center());
    QCOMPARE(strip.tabIndex(), 0);
    QCOMPARE(strip.focusPolicy(), Qt::NoFocus);
}

VOLTARIS_GUI_TEST_MAIN(TestTabStrip)
#include "TabStrip_test.moc"
