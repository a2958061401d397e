// SPDX-License-Identifier: MIT
// Tests of the menu bar: entries that follow their actions, the update before a menu opens, the
// automatic accelerators and running an entry from the keyboard.
#include "platform/controls/ActionList.h"

#include "platform/controls/MainMenu.h"
#include "support/GuiTestFixture.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>

using platform::Action;
using platform::ActionList;
using platform::MainMenu;
using platform::MenuItem;

namespace {

// A window with "Fichier" (Ouvrir, Quitter) and "Aide" (Index without a handler, a separator,
// A propos), counting the runs of each handler.
struct MenuWindow {
    // Declared first because the initialisers of the list and the bar below take its address, and
    // members are initialised in the order of their declaration.
    QMainWindow window;
    ActionList* actions = new ActionList(&window);
    MainMenu* bar = new MainMenu(&window);
    QMenu* file = nullptr;
    QMenu* help = nullptr;
    int opened = 0;
    int quit = 0;
    int about = 0;

    // The handlers capture this and add to the counters, so a test reads the counters to learn
    // which actions ran. The menus and entries get the object names under which item() finds them
    // later.
    MenuWindow() {
        Action* open =
            actions->Add(QStringLiteral("ActOpen"), QStringLiteral("Ouvrir"),
                         QStringLiteral("Ouvrir un fichier"), [this](QObject*) { ++opened; });
        Action* close = actions->Add(QStringLiteral("ActQuit"), QStringLiteral("Quitter"),
                                     QStringLiteral("Quitter"), [this](QObject*) { ++quit; });
        Action* index = actions->Add(QStringLiteral("ActIndex"), QStringLiteral("Index"),
                                     QStringLiteral("Index"));
        Action* aboutAction =
            actions->Add(QStringLiteral("ActAbout"), QStringLiteral("A propos"),
                         QStringLiteral("A propos"), [this](QObject*) { ++about; });
        file = bar->AddMenu(QStringLiteral("File1"), QStringLiteral("Fichier"));
        bar->AddItem(file, QStringLiteral("Open1"), open);
        bar->AddItem(file, QStringLiteral("Quit1"), close);
        help = bar->AddMenu(QStringLiteral("Help1"), QStringLiteral("Aide"));
        bar->AddItem(help, QStringLiteral("Index1"), index);
        bar->AddSeparator(help, QStringLiteral("N1"));
        bar->AddItem(help, QStringLiteral("About1"), aboutAction);
        window.setMenuBar(bar);
        window.resize(300, 200);
    }

    // Finds an entry by the object name given to AddItem(), such as "Open1", searching all levels
    // below the window. A name that does not exist gives a null pointer, which the tests do not
    // check for.
    MenuItem* item(const char* name) const {
        return window.findChild<MenuItem*>(QLatin1String(name));
    }
};

} // namespace

// Apart from withAccelerator(), which calls the static function directly, each test builds its own
// MenuWindow, so the counters start at 0 and an action disabled in one test does not affect the
// next. Tests of state call trigger() or emit aboutToShow() on a window that is never shown. Tests
// of keys and mouse need a real popup, so they call showActive() first and then wait for the menus
// to appear and disappear.
class TestMainMenu : public QObject {
    Q_OBJECT

private slots:
    void withAccelerator_data();
    void withAccelerator();
    void entriesShowTheirActions();
    void entriesFollowTheirActions();
    void openingAMenuDisablesEntriesNobodyHandles();
    void choosingAnEntryExecutesItsAction();
    void keyboard_data();
    void keyboard();
    void greyedEntryDoesNothing();
    void f10OpensTheFirstMenu_data();
    void f10OpensTheFirstMenu();

private:
    static void showActive(QWidget& window);
};

// Key presses depend on the window being active, and activation is granted by the window system
// some time after the request, hence the wait.
void TestMainMenu::showActive(QWidget& window) {
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

void TestMainMenu::withAccelerator_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("takenAfter");
    QTest::newRow("first letter") << "Fichier"
                                  << ""
                                  << "&Fichier"
                                  << "F";
    // The new letter is appended to those already taken: "IL" becomes "ILA".
    QTest::newRow("first letter, others taken") << "A propos..."
                                                << "IL"
                                                << "&A propos..."
                                                << "ILA";
    // The first letter is taken, so the search goes on to the next one and marks the i.
    QTest::newRow("first letter taken") << "Aide"
                                        << "A"
                                        << "A&ide"
                                        << "AI";
    // I, n, d, e and x are taken, as are the d, e and l that follow; the spaces and the apostrophe
    // are skipped. The first free character is the a of "aide".
    QTest::newRow("letters only, not spaces or marks") << "Index de l'aide"
                                                       << "INDEXL"
                                                       << "Index de l'&aide"
                                                       << "INDEXLA";
    QTest::newRow("lower-case counts as upper") << "index"
                                                << "I"
                                                << "i&ndex"
                                                << "IN";
    QTest::newRow("digit") << "1 fois"
                           << ""
                           << "&1 fois"
                           << "1";
    QTest::newRow("accented letter") << "Été"
                                     << ""
                                     << "&Été"
                                     << "É";
    // R is taken and the ampersand cannot be an accelerator, so D is marked. The caption's own
    // ampersand is doubled to be drawn as a character, which gives "&&" followed by "&D".
    QTest::newRow("literal ampersand") << "R&D"
                                       << "R"
                                       << "R&&&D"
                                       << "RD";
    // Both letters count as A, so nothing is free: the caption comes back without a mark and the
    // list of taken letters is unchanged.
    QTest::newRow("all taken") << "Aa"
                               << "A"
                               << "Aa"
                               << "A";
}

void TestMainMenu::withAccelerator() {
    QFETCH(QString, caption);
    QFETCH(QString, taken);
    QFETCH(QString, text);
    QFETCH(QString, takenAfter);
    // The call also changes its second argument, so the comparison of taken has to come after it.
    QCOMPARE(MainMenu::WithAccelerator(caption, taken), text);
    QCOMPARE(taken, takenAfter);
}

void TestMainMenu::entriesShowTheirActions() {
    MenuWindow w;
    QCOMPARE(w.bar->actions(), (QList<QAction*>{w.file->menuAction(), w.help->menuAction()}));
    QCOMPARE(w.file->title(), QStringLiteral("&Fichier"));
    QCOMPARE(w.help->title(), QStringLiteral("&Aide"));
    QCOMPARE(w.file->objectName(), QStringLiteral("File1"));

    const QList<QAction*> help = w.help->actions();
    QCOMPARE(help.size(), 3);
    QCOMPARE(help[0], w.item("Index1"));
    QVERIFY(help[1]->isSeparator());
    QCOMPARE(help[1]->objectName(), QStringLiteral("N1"));
    QCOMPARE(help[2], w.item("About1"));

    MenuItem* open = w.item("Open1");
    // text() holds the mark for the accelerator, while Caption() gives the caption without it.
    QCOMPARE(open->text(), QStringLiteral("&Ouvrir"));
    QCOMPARE(open->Caption(), QStringLiteral("Ouvrir"));
    QCOMPARE(open->statusTip(), QStringLiteral("Ouvrir un fichier"));
    QCOMPARE(open->LinkedAction()->objectName(), QStringLiteral("ActOpen"));
    QVERIFY(open->shortcut().isEmpty());
    QCOMPARE(w.item("Quit1")->text(), QStringLiteral("&Quitter"));
    // The bar already uses A for "Aide", yet this entry gets it too: letters are handed out
    // separately for the bar and for each menu.
    QCOMPARE(w.item("About1")->text(), QStringLiteral("&A propos"));
}

void TestMainMenu::entriesFollowTheirActions() {
    MenuWindow w;
    // The changes below are made to the action, never to the entry, and are then read from the
    // entry.
    Action* open = w.item("Open1")->LinkedAction();
    open->setEnabled(false);
    QVERIFY(!w.item("Open1")->isEnabled());
    open->setEnabled(true);
    QVERIFY(w.item("Open1")->isEnabled());
    open->SetHint(QStringLiteral("Autre"));
    QCOMPARE(w.item("Open1")->statusTip(), QStringLiteral("Autre"));
    // A new caption that starts with a letter taken further down hands out the menu's
    // accelerators again.
    open->SetCaption(QStringLiteral("Quand"));
    QCOMPARE(w.item("Open1")->text(), QStringLiteral("&Quand"));
    // "Quand" comes first in the menu and takes Q, so "Quitter" has to move on to its second
    // letter, u.
    QCOMPARE(w.item("Quit1")->text(), QStringLiteral("Q&uitter"));
}

void TestMainMenu::openingAMenuDisablesEntriesNobodyHandles() {
    MenuWindow w;
    // Enabled until the menu opens for the first time...
    QVERIFY(w.item("Index1")->isEnabled());
    // Emitting the signal runs the update that precedes opening without putting a popup on the
    // screen.
    emit w.help->aboutToShow();
    QVERIFY(!w.item("Index1")->isEnabled());
    QVERIFY(!w.item("Index1")->LinkedAction()->isEnabled());
    // This entry is in the same menu but its action has a handler, so the update leaves it
    // enabled.
    QVERIFY(w.item("About1")->isEnabled());
    // ... and for good.
    w.item("Index1")->LinkedAction()->setEnabled(true);
    emit w.help->aboutToShow();
    QVERIFY(!w.item("Index1")->isEnabled());
}

void TestMainMenu::choosingAnEntryExecutesItsAction() {
    MenuWindow w;
    w.item("About1")->trigger();
    QCOMPARE(w.about, 1);
    QCOMPARE(w.quit, 0);
    // The entry of an action without a handler disables it when chosen and runs nothing.
    w.item("Index1")->trigger();
    // The menu has not been opened in this test, so the entry was still enabled when it was
    // triggered. Qt ignores trigger() on a disabled QAction, so after an update this path would
    // not be reached.
    QVERIFY(!w.item("Index1")->isEnabled());
    // The one run is that of "A propos" above; choosing "Index" added nothing.
    QCOMPARE(w.opened + w.quit + w.about, 1);
}

void TestMainMenu::keyboard_data() {
    QTest::addColumn<int>("menuKey");
    QTest::addColumn<int>("entryKey");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("quit");
    QTest::addColumn<int>("about");
    QTest::newRow("Alt+F, O") << int(Qt::Key_F) << int(Qt::Key_O) << 1 << 0 << 0;
    QTest::newRow("Alt+F, Q") << int(Qt::Key_F) << int(Qt::Key_Q) << 0 << 1 << 0;
    // The same letter serves twice: with Alt it opens "Aide" from the bar, and then alone it
    // chooses "A propos" in the open menu.
    QTest::newRow("Alt+A, A") << int(Qt::Key_A) << int(Qt::Key_A) << 0 << 0 << 1;
}

void TestMainMenu::keyboard() {
    QFETCH(int, menuKey);
    QFETCH(int, entryKey);
    QFETCH(int, opened);
    QFETCH(int, quit);
    QFETCH(int, about);
    MenuWindow w;
    showActive(w.window);
    QTest::keyClick(&w.window, Qt::Key(menuKey), Qt::AltModifier);
    QMenu* menu = menuKey == Qt::Key_F ? w.file : w.help;
    QTRY_VERIFY(menu->isVisible());
    // Sent to the menu and not to the window, because an open popup is what receives the keys.
    QTest::keyClick(menu, Qt::Key(entryKey));
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(w.opened, opened);
    QCOMPARE(w.quit, quit);
    QCOMPARE(w.about, about);
}

void TestMainMenu::greyedEntryDoesNothing() {
    MenuWindow w;
    showActive(w.window);
    QTest::keyClick(&w.window, Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(w.help->isVisible());
    // Opening the menu by its key ran the update, so the entry is greyed before anyone tries to
    // choose it.
    QVERIFY(!w.item("Index1")->isEnabled());
    // The position is in the menu's own coordinates, as mouseClick() below expects.
    const QPoint index = w.help->actionGeometry(w.item("Index1")).center();
    guitest::PointTo(w.help, index);
    QTest::mouseClick(w.help, Qt::LeftButton, {}, index);
    QTest::keyClick(w.help, Qt::Key_I);
    // The menu must stay open as well: a click or key that closed it without running a handler
    // would leave the counters at 0 too.
    QVERIFY(w.help->isVisible());
    QCOMPARE(w.opened + w.quit + w.about, 0);
    // Closes the popup, so that none is left open when the test ends.
    QTest::keyClick(w.help, Qt::Key_Escape);
    QTRY_VERIFY(!w.help->isVisible());
}

void TestMainMenu::f10OpensTheFirstMenu_data() {
    QTest::addColumn<int>("then");
    QTest::addColumn<int>("opened");
    QTest::addColumn<int>("about");
    // The first entry is highlighted: Enter chooses it.
    QTest::newRow("F10, Enter") << int(Qt::Key_Return) << 1 << 0;
    // The bar is in the keyboard's hands: Right moves to "Aide", whose first entry that can be
    // chosen (past the greyed index) is highlighted.
    QTest::newRow("F10, Right, Enter") << int(Qt::Key_Right) << 0 << 1;
}

void TestMainMenu::f10OpensTheFirstMenu() {
    QFETCH(int, then);
    QFETCH(int, opened);
    QFETCH(int, about);
    MenuWindow w;
    // From a control that takes keys itself.
    auto* field = new QLineEdit(&w.window);
    w.window.setCentralWidget(field);
    showActive(w.window);
    field->setFocus();
    // The line edit has the focus and receives the key, so the bar must get F10 even when another
    // control is in use.
    QTest::keyClick(field, Qt::Key_F10);
    QTRY_VERIFY(w.file->isVisible());
    QCOMPARE(w.bar->activeAction(), w.file->menuAction());
    // An entry is already highlighted on opening, so Enter can choose it without an arrow key
    // first.
    QCOMPARE(w.file->activeAction(), w.item("Open1"));
    QMenu* menu = w.file;
    // In the other row the key is Enter itself, which is sent below in both cases, so nothing has
    // to be done here.
    if (then == Qt::Key_Right) {
        QTest::keyClick(w.file, Qt::Key_Right);
        QTRY_VERIFY(w.help->isVisible());
        // "Index" was greyed by the update and the separator cannot be chosen, so the highlight
        // lands on the third entry.
        QCOMPARE(w.help->activeAction(), w.item("About1"));
        menu = w.help;
    }
    QTest::keyClick(menu, Qt::Key_Return);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(w.opened, opened);
    QCOMPARE(w.about, about);
    QCOMPARE(w.quit, 0);
    // None of the keys may reach the field as text while the menus are in use.
    QCOMPARE(field->text(), QString());
}

VOLTARIS_GUI_TEST_MAIN(TestMainMenu)
#include "MainMenu_test.moc"
