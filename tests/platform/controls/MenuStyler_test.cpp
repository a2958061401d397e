// SPDX-License-Identifier: MIT
// Tests of the menu styler: the colours of the bar, its items under the pointer and open, and of a
// drop-down menu's background, strip, border, separators and entry under the pointer.
#include "platform/controls/MenuStyler.h"

#include "support/GuiTestFixture.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTest>

using platform::MenuStyler;

namespace {

// Gradients are drawn with antialiasing arithmetic: allow a step or two per component.
bool Near(const QColor& actual, const QColor& expected, int tolerance = 3) {
    // Alpha takes no part in the comparison. With the default tolerance a red of 100 matches 97 to
    // 103 and fails at 104.
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// A macro and not a function, because QVERIFY2 returns from the function it stands in, which has
// to be the test itself. Both arguments appear twice in the expansion, so pass expressions without
// side effects.
#define QVERIFY_NEAR(actual, expected)                                                             \
    QVERIFY2(Near(actual, expected),                                                               \
             qPrintable(QStringLiteral("%1 is not near %2").arg(actual.name(), expected.name())))

// The members are initialised in the order they are declared: the bar needs the window, the menus
// need the bar, and the entries need their menu. Qt's parent ownership frees what the raw pointers
// name when the window goes.
struct StyledWindow {
    QMainWindow window;
    QMenuBar* bar = new QMenuBar(&window);
    QMenu* file = bar->addMenu(QStringLiteral("&Fichier"));
    QMenu* help = bar->addMenu(QStringLiteral("&Aide"));
    QAction* index = help->addAction(QStringLiteral("&Index de l'aide"));
    QAction* separator = help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&A propos..."));
    MenuStyler* styler = new MenuStyler(&window);

    // The foreign palette is set before the styler is applied, so each test starts from a window
    // whose colours could leak into its menus.
    StyledWindow() {
        file->addAction(QStringLiteral("&Quitter"));
        // A native menu bar is drawn by the desktop, not by the widget, and would leave nothing to
        // grab.
        bar->setNativeMenuBar(false);
        window.setMenuBar(bar);
        // A window colour of its own must not reach the menus.
        QPalette navy = window.palette();
        navy.setColor(QPalette::Window, QColor(0, 0, 128));
        navy.setColor(QPalette::WindowText, QColor(255, 0, 0));
        window.setPalette(navy);
        // The bar alone is handed over; its menus have to be reached through it.
        styler->apply(bar);
        window.resize(300, 200);
        window.show();
        window.activateWindow();
    }
};

} // namespace

// Each test builds its own StyledWindow, so a menu opened or an item lit in one test cannot change
// the pixels of the next.
class TestMenuStyler : public QObject {
    Q_OBJECT

private slots:
    void appliedToTheBarAndItsMenus();
    void barGradientRunsTopToBottom();
    void barItemUnderThePointerAndOpen();
    void dropDownBackgroundStripAndBorder();
    void separatorLine();
    void entryUnderThePointer();
    void textsInTheSystemsWindowTextColour();
};

// One call to apply must reach the bar and both drop-down menus. The font is checked against the
// one Qt registers for QMenu, so a font of the window's own would fail here.
void TestMenuStyler::appliedToTheBarAndItsMenus() {
    StyledWindow w;
    QCOMPARE(w.bar->style(), w.styler);
    QCOMPARE(w.file->style(), w.styler);
    QCOMPARE(w.help->style(), w.styler);
    QCOMPARE(w.help->font(), QApplication::font("QMenu"));
}

void TestMenuStyler::barGradientRunsTopToBottom() {
    StyledWindow w;
    const QImage bar = w.bar->grab().toImage();
    const int x = bar.width() - 2; // right of the items
    const MenuStyler::Colours colours;
    QVERIFY_NEAR(bar.pixelColor(x, 0), colours.barFrom);
    QVERIFY_NEAR(bar.pixelColor(x, bar.height() - 1), colours.barTo);
    // Behind the items the same gradient.
    const QRect item = w.bar->actionGeometry(w.help->menuAction());
    // Exact rather than near: both pixels lie on row 0 of the same image, and a gradient running
    // top to bottom gives one colour per row.
    QCOMPARE(bar.pixelColor(item.left() + 1, 0), bar.pixelColor(x, 0));
}

void TestMenuStyler::barItemUnderThePointerAndOpen() {
    StyledWindow w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    const MenuStyler::Colours colours;
    const QRect item = w.bar->actionGeometry(w.help->menuAction());

    // The event is made by hand and sent straight to the bar, so the result does not depend on
    // where the real pointer is.
    QMouseEvent move(QEvent::MouseMove, item.center(), w.bar->mapToGlobal(item.center()),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w.bar, &move);
    QTRY_COMPARE(w.bar->activeAction(), w.help->menuAction());
    QImage bar = w.bar->grab().toImage();
    // The lit gradient is read on the item's outermost rows. The open one further down is read one
    // row inside, since an open item's corners belong to its border.
    QVERIFY_NEAR(bar.pixelColor(item.left() + 1, item.top()), colours.hotFrom);
    QVERIFY_NEAR(bar.pixelColor(item.left() + 1, item.bottom()), colours.hotTo);

    QTest::mouseClick(w.bar, Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(w.help->isVisible());
    bar = w.bar->grab().toImage();
    // QRect's bottomRight is the last pixel within the item, not the one past it, so both corners
    // test the border itself.
    QCOMPARE(bar.pixelColor(item.topLeft()), colours.openBorder);
    QCOMPARE(bar.pixelColor(item.bottomRight()), colours.openBorder);
    QVERIFY_NEAR(bar.pixelColor(item.left() + 1, item.top() + 1), colours.openFrom);
    QVERIFY_NEAR(bar.pixelColor(item.left() + 1, item.bottom() - 1), colours.openTo);
    w.help->close();
}

void TestMenuStyler::dropDownBackgroundStripAndBorder() {
    StyledWindow w;
    w.help->popup(QPoint(0, 0));
    QTRY_VERIFY(w.help->isVisible());
    const QImage menu = w.help->grab().toImage();
    const MenuStyler::Colours colours;
    const int right = menu.width() - 1;
    const int bottom = menu.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                                QPoint(right, bottom), QPoint(right / 2, 0)}) {
        QCOMPARE(menu.pixelColor(corner), colours.dropDownBorder);
    }
    // The strip runs left to right inside the border, on every row, entries and separators alike.
    for (const int y : {1, w.help->actionGeometry(w.separator).center().y(), bottom - 1}) {
        // The border takes column 0, so the strip covers columns 1 to StripWidth inclusive and its
        // end colour is read at StripWidth, not one before it.
        QVERIFY_NEAR(menu.pixelColor(1, y), colours.stripFrom);
        QVERIFY_NEAR(menu.pixelColor(MenuStyler::StripWidth, y), colours.stripTo);
    }
    // Two columns inside the right border and on an entry that is not active, where the plain
    // background must show.
    QCOMPARE(menu.pixelColor(right - 2, w.help->actionGeometry(w.about).center().y()),
             colours.dropDown);
    w.help->close();
}

void TestMenuStyler::separatorLine() {
    StyledWindow w;
    w.help->popup(QPoint(0, 0));
    QTRY_VERIFY(w.help->isVisible());
    const QImage menu = w.help->grab().toImage();
    const MenuStyler::Colours colours;
    const QRect line = w.help->actionGeometry(w.separator);
    QCOMPARE(menu.pixelColor(line.right() - 2, line.center().y()), colours.separator);
    // Twelve columns past the strip the line must already have begun.
    QCOMPARE(menu.pixelColor(MenuStyler::StripWidth + 12, line.center().y()), colours.separator);
    // The top row of the separator's own rectangle is still background, which shows that a thin
    // line is drawn and not a filled band.
    QCOMPARE(menu.pixelColor(line.right() - 2, line.top()), colours.dropDown);
    w.help->close();
}

void TestMenuStyler::entryUnderThePointer() {
    StyledWindow w;
    w.help->popup(QPoint(0, 0));
    QTRY_VERIFY(w.help->isVisible());
    // Setting the active action lights the entry without any pointer event.
    w.help->setActiveAction(w.about);
    const QImage menu = w.help->grab().toImage();
    const MenuStyler::Colours colours;
    const QRect entry = w.help->actionGeometry(w.about);
    // These colours are flat fills, so they are compared exactly, without the tolerance the
    // gradients need.
    QCOMPARE(menu.pixelColor(entry.topLeft()), colours.selectedBorder);
    QCOMPARE(menu.pixelColor(entry.bottomRight()), colours.selectedBorder);
    QCOMPARE(menu.pixelColor(entry.right() - 2, entry.top() + 2), colours.selected);
    // Over the strip too.
    QCOMPARE(menu.pixelColor(entry.left() + 2, entry.top() + 2), colours.selected);
    w.help->close();
}

void TestMenuStyler::textsInTheSystemsWindowTextColour() {
    StyledWindow w;
    w.help->popup(QPoint(0, 0));
    QTRY_VERIFY(w.help->isVisible());
    // The darkest pixel of a text is its colour; the window's red must not reach the menus.
    const auto darkest = [](const QImage& image, const QRect& rect) {
        // Starting from white, a pixel replaces the result just when it is strictly darker; an
        // empty rectangle therefore gives white.
        QColor result = Qt::white;
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (pixel.lightness() < result.lightness()) {
                    result = pixel;
                }
            }
        }
        return result;
    };
    // Read from the application and not from the window, whose own text colour was set to red.
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::WindowText);
    const QImage bar = w.bar->grab().toImage();
    QVERIFY_NEAR(darkest(bar, w.bar->actionGeometry(w.file->menuAction()).adjusted(1, 1, -1, -1)),
                 text);
    const QImage menu = w.help->grab().toImage();
    const QRect about = w.help->actionGeometry(w.about);
    // The left edge moves past the strip, so that a dark strip or border pixel cannot pass for
    // text.
    QVERIFY_NEAR(darkest(menu, about.adjusted(MenuStyler::StripWidth + 2, 1, -1, -1)), text);
    w.help->close();
}

VOLTARIS_GUI_TEST_MAIN(TestMenuStyler)
#include "MenuStyler_test.moc"
