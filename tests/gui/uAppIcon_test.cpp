// SPDX-License-Identifier: MIT
// Tests of the program's icon: its five pictures, and the application getting it as its first
// window is shown, whichever window that is, and only then.
#include "gui/uAppIcon.h"

#include "support/GuiTestFixture.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QShowEvent>
#include <QTest>

#include <memory>

namespace {

// Notes whether the application had its icon when the window was shown.
template <typename Window> class Watched : public Window {
public:
    bool iconAtShow = false;

protected:
    void showEvent(QShowEvent* event) override {
        iconAtShow = !QApplication::windowIcon().isNull();
        Window::showEvent(event);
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

    void fivePicturesAsDrawn() {
        const QIcon icon = AppIcon();
        QCOMPARE(icon.availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {256, 256}}));
        for (const int size : {16, 32, 48, 64, 256}) {
            const QImage drawn(QStringLiteral(":/app/voltaris-%1.png").arg(size));
            QVERIFY(!drawn.isNull());
            QCOMPARE(Picture(icon.pixmap(size, size)),
                     drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
        }
    }

    void setAsTheFirstWindowIsShown_data() {
        QTest::addColumn<bool>("dialog");
        QTest::newRow("main window") << false;
        // An error report shown while the main window is being built.
        QTest::newRow("error report first") << true;
    }

    void setAsTheFirstWindowIsShown() {
        QFETCH(bool, dialog);
        AppIconAtFirstShow appIcon;
        QVERIFY(QApplication::windowIcon().isNull());
        std::unique_ptr<QWidget> window;
        bool* iconAtShow = nullptr;
        if (dialog) {
            auto* report = new Watched<QDialog>;
            iconAtShow = &report->iconAtShow;
            window.reset(report);
        } else {
            auto* main = new Watched<QWidget>;
            iconAtShow = &main->iconAtShow;
            window.reset(main);
        }
        window->show();
        QVERIFY(*iconAtShow);
        // The pictures of a window's icon, without the larger ones, which no window shows.
        QCOMPARE(QApplication::windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        QCOMPARE(window->windowIcon().availableSizes(),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
        for (const int size : {16, 32, 48}) {
            QCOMPARE(Picture(window->windowIcon().pixmap(size, size)),
                     Picture(AppIcon().pixmap(size)));
        }
    }

    void onlyOnce() {
        AppIconAtFirstShow appIcon;
        QWidget first;
        first.show();
        QVERIFY(!QApplication::windowIcon().isNull());
        // Whatever the program sets later stays.
        QApplication::setWindowIcon(QIcon());
        QDialog second;
        second.show();
        QVERIFY(QApplication::windowIcon().isNull());
    }

    void notBeforeAWindowIsShown() {
        AppIconAtFirstShow appIcon;
        QWidget window;
        auto* child = new QWidget(&window);
        child->show();
        window.resize(50, 50);
        QTest::qWait(20);
        QVERIFY(QApplication::windowIcon().isNull());
    }

private:
    // The first window shown may be a dialog: the error report that comes before the window.
    const guitest::ExpectDialogs firstWindows_;
};

VOLTARIS_GUI_TEST_MAIN(TestAppIcon)
#include "uAppIcon_test.moc"
