// SPDX-License-Identifier: MIT
// Tests of the font substitutes: each Windows font that the windows name is drawn with its
// Liberation stand-in, at the size and weight asked for.
#include "platform/controls/FontSubstitutes.h"

#include "support/GuiTestFixture.h"

#include <QFont>
#include <QFontInfo>
#include <QTest>

class TestFontSubstitutes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Twice, as the controls each call it.
        platform::InstallFontSubstitutes();
        platform::InstallFontSubstitutes();
    }

    void standIns_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("drawnWith");
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << 11 << false << "Liberation Sans";
        QTest::newRow("MS Sans Serif bold") << "MS Sans Serif" << 11 << true << "Liberation Sans";
        QTest::newRow("Tahoma") << "Tahoma" << 19 << false << "Liberation Sans";
        QTest::newRow("Arial bold") << "Arial" << 24 << true << "Liberation Sans";
        QTest::newRow("Courier New bold") << "Courier New" << 27 << true << "Liberation Mono";
    }

    void standIns() {
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        QFETCH(QString, drawnWith);
        QFont font(family);
        font.setPixelSize(pixelSize);
        font.setBold(bold);
        const QFontInfo drawn(font);
        QCOMPARE(drawn.family(), drawnWith);
        QCOMPARE(drawn.pixelSize(), pixelSize);
        QCOMPARE(drawn.bold(), bold);
    }
};

VOLTARIS_GUI_TEST_MAIN(TestFontSubstitutes)
#include "FontSubstitutes_test.moc"
