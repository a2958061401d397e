// SPDX-License-Identifier: MIT
// Tests of the program's icon: its four pictures, and when the application gets it at start-up:
// after the main window's first drawing, or earlier for any other window shown first.
#include "uAppIcon.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPaintEvent>
#include <QTest>

namespace {

// Notes whether the application had its icon when the window was first drawn.
class DrawnWindow : public QWidget {
public:
    int paints = 0;
    bool iconAtFirstPaint = false;

protected:
    void paintEvent(QPaintEvent* /*event*/) override {
        if (paints++ == 0) {
            iconAtFirstPaint = !QApplication::windowIcon().isNull();
        }
    }
};

QImage Picture(const QPixmap& pixmap) {
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

class TestAppIcon : public QObject {
    Q_OBJECT

private slots:
    void init() { QApplication::setWindowIcon(QIcon()); }

    void fourPicturesAsDrawn() {
        const QIcon icon = AppIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {256, 256}}));
        for (const int size : {16, 32, 48, 256}) {
            const QImage drawn(QStringLiteral(":/app/voltaris-%1.png").arg(size));
            QVERIFY(!drawn.isNull());
            QCOMPARE(Picture(icon.pixmap(size, size)),
                     drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
        // A size between two pictures gets the larger one scaled down, as for any icon.
        QCOMPARE(icon.actualSize(QSize(24, 24)), QSize(24, 24));
    }

    void setOnceTheMainWindowIsDrawn() {
        AppIconOnceDrawn appIcon;
        DrawnWindow window;
        appIcon.SetMainWindow(&window);
        window.resize(100, 80);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(window.paints > 0);
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        QVERIFY(!window.iconAtFirstPaint);
        QCOMPARE(QApplication::windowIcon().availableSizes().size(), 4);
        QCOMPARE(window.windowIcon().availableSizes().size(), 4);
    }

    void anotherWindowShownFirstHasItAtOnce() {
        // An error report while the main window is still being built.
        AppIconOnceDrawn appIcon;
        QDialog report;
        report.show();
        QVERIFY(!QApplication::windowIcon().isNull());
        QCOMPARE(report.windowIcon().availableSizes().size(), 4);
    }

    void setOnlyOnce() {
        AppIconOnceDrawn appIcon;
        DrawnWindow window;
        appIcon.SetMainWindow(&window);
        window.show();
        QTRY_VERIFY(!QApplication::windowIcon().isNull());
        // Whatever the program sets later stays.
        QApplication::setWindowIcon(QIcon());
        window.update();
        QDialog other;
        other.show();
        QTest::qWait(20);
        QVERIFY(QApplication::windowIcon().isNull());
    }
};

QTEST_MAIN(TestAppIcon)
#include "uAppIcon_test.moc"
