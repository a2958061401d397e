// SPDX-License-Identifier: MIT
// Tests of the gradient fill: the colour of its one-pixel bands.
#include "platform/controls/GradientFill.h"

#include "support/GuiTestFixture.h"

#include <QImage>
#include <QTest>

// Grabs a 305 by 193 fill and compares single pixels with the colours in the data table, so the
// gradient is checked without showing a window.
class TestGradientFill : public QObject {
    Q_OBJECT

private slots:
    void gradientBands_data();
    void gradientBands();
};

void TestGradientFill::gradientBands_data() {
    QTest::addColumn<int>("y");
    QTest::addColumn<QColor>("color");
    // Green is 255 - floor(255 * y / 193).
    QTest::newRow("top") << 0 << QColor(0, 255, 255);
    QTest::newRow("row 1") << 1 << QColor(0, 254, 255);
    QTest::newRow("row 2") << 2 << QColor(0, 253, 255);
    // For row 96, 255 * 96 / 193 is 126.8, floored to 126, and 255 - 126 gives 129.
    QTest::newRow("middle") << 96 << QColor(0, 129, 255);
    QTest::newRow("row 150") << 150 << QColor(0, 57, 255);
    // Row 192 is the last one; its floor is 253, so green ends at 2 and not at 0.
    QTest::newRow("bottom") << 192 << QColor(0, 2, 255);
}

void TestGradientFill::gradientBands() {
    QFETCH(int, y);
    QFETCH(QColor, color);
    platform::GradientFill fill;
    fill.setGeometry(0, 0, 305, 193);
    const QImage image = fill.grab().toImage();
    QCOMPARE(image.size(), QSize(305, 193));
    // Left edge, a middle column and right edge: a band must have one colour across the width.
    for (const int x : {0, 150, 304}) {
        QCOMPARE(image.pixelColor(x, y), color);
    }
}

VOLTARIS_GUI_TEST_MAIN(TestGradientFill)
#include "GradientFill_test.moc"
