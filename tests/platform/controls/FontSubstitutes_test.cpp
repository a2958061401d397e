// SPDX-License-Identifier: MIT
// Tests of the font substitutes: each Windows font that the windows name is drawn with its
// Liberation stand-in, at the size and weight asked for.
#include "platform/controls/FontSubstitutes.h"

#include "platform/controls/Look.h"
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

    // The program's own fonts are asked for by the family that draws them, so that fontconfig is
    // never asked for a name it lacks; the pixels are those of the Windows name.
    void programFontsAskedForByTheirDrawnFamily_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        const std::pair<const char*, uLook::FontFace> faces[] = {
            {"window", uLook::WindowFont},
            {"caption", uLook::CaptionFont},
            {"value", uLook::ValueFont},
            {"unit label", uLook::UnitLabelFont},
            {"tab", uLook::TabFont},
            {"about", uLook::AboutFont},
            {"about title", uLook::AboutTitleFont},
        };
        for (const auto& [name, face] : faces) {
            QTest::newRow(name) << QString::fromLatin1(face.family.data(),
                                                       static_cast<qsizetype>(face.family.size()))
                                << face.pixelSize << face.bold;
        }
    }

    void programFontsAskedForByTheirDrawnFamily() {
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        const QFont asked = platform::ToQFont({family.toStdString(), pixelSize, bold});
        QCOMPARE(QFontInfo(asked).family(), asked.family());
        QFont byWindowsName(family);
        byWindowsName.setPixelSize(pixelSize);
        byWindowsName.setBold(bold);
        QCOMPARE(QFontInfo(asked).family(), QFontInfo(byWindowsName).family());
        QCOMPARE(QFontInfo(asked).pixelSize(), pixelSize);
        QCOMPARE(QFontInfo(asked).bold(), bold);
    }
};

VOLTARIS_GUI_TEST_MAIN(TestFontSubstitutes)
#include "FontSubstitutes_test.moc"
