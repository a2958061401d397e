// SPDX-License-Identifier: MIT
// Tests of the lowered rule: a shadow row over a highlight row along its top edge.
#include "platform/controls/BevelRule.h"

#include "support/GuiTestFixture.h"

#include <QImage>
#include <QTest>

class TestBevelRule : public QObject {
    Q_OBJECT

private slots:
    void bevelIsShadowOverHighlight();
};

void TestBevelRule::bevelIsShadowOverHighlight() {
    platform::BevelRule rule;
    rule.setGeometry(0, 0, 273, 9);
    const QImage image = rule.grab().toImage();
    const QColor shadow = rule.palette().color(QPalette::Dark);
    const QColor highlight = rule.palette().color(QPalette::Light);
    QVERIFY(shadow != highlight);
    for (const int x : {0, 136, 272}) {
        QCOMPARE(image.pixelColor(x, 0).rgb(), shadow.rgb());
        QCOMPARE(image.pixelColor(x, 1).rgb(), highlight.rgb());
    }
}

VOLTARIS_GUI_TEST_MAIN(TestBevelRule)
#include "BevelRule_test.moc"
