// SPDX-License-Identifier: MIT
// Tests of the main window's menu and actions, driven from the keyboard and the mouse: the menus'
// structure and accelerators, the greyed help entry, "Quitter" against the close box, the read-me
// with and without its file or a desktop program, and a fresh about box for every "A propos...".
#include "gui/frmAbout.h"
#include "gui/frmMain.h"
#include "gui/frmReadme.h"
#include "gui/uMisc.h"
#include "gui/uUserPrefs.h"
#include "platform/controls/ActionList.h"
#include "platform/controls/MainMenu.h"
#include "platform/controls/MenuStyler.h"
#include "platform/controls/ScrollText.h"
#include "platform/system/Application.h"
#include "support/AboutBoxControls.h"
#include "support/GuiTestFixture.h"
#include "support/MainWindowControls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <stdexcept>

using platform::MenuItem;

namespace {

// Runs `action` on the modal widget as soon as one is shown (the caller then opens it).
void WhenModal(std::function<void(QWidget*)> action, int triesLeft = 500) {
    QTimer::singleShot(10, qApp, [action = std::move(action), triesLeft]() mutable {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            action(modal);
        } else if (triesLeft > 0) {
            WhenModal(std::move(action), triesLeft - 1);
        }
    });
}

} // namespace

class TestFrmMainMenu : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void actions_data();
    void actions();
    void menuStructure();
    void menusAndEntriesTakeTheirActions();
    void helpIndexGreyedAndInert();
    void quitSavesAndClosesLikeTheCloseBox_data();
    void quitSavesAndClosesLikeTheCloseBox();
    void readme_data();
    void readme();
    void readmeThroughXdgOpen_data();
    void readmeThroughXdgOpen();
    void aboutTwiceGivesTwoFreshBoxes();

private:
    MenuItem* item(const char* name) const;
    QMenu* menu(const char* name) const;
    void openMenu(Qt::Key key, QMenu* expected);
    QString iniText() const;

    QTemporaryDir dir_;
    std::unique_ptr<TfmMain> form_;
    // The window's controls, found by their names.
    guitest::MainWindowControls controls() const {
        return guitest::MainWindowControls(form_.get());
    }
    QStringList opened_;
    QStringList reports_;
    std::function<bool(const QString&)> opener_;
};

void TestFrmMainMenu::init() {
    QVERIFY(dir_.isValid());
    QFile::remove(dir_.filePath(QStringLiteral("voltaris.ini")));
    // A portable folder, with the read-me beside the executable, keeps the preferences there too.
    {
        QFile readme(dir_.filePath(QStringLiteral("A_Lire.txt")));
        QVERIFY(readme.open(QIODevice::WriteOnly | QIODevice::Truncate));
        readme.write("Lisez-moi\n");
    }
    opened_.clear();
    reports_.clear();
    opener_ = [](const QString&) { return true; };
    // No desktop program and no message box: the test sees what would have been shown. The
    // program's folder is the test's own.
    TfmMainServices services;
    services.exeName = dir_.filePath(QStringLiteral("voltaris"));
    services.userIniFileName = dir_.filePath(QStringLiteral("config/voltaris/voltaris.ini"));
    services.shellOpener = [this](const QString& path) {
        opened_ << path;
        return opener_(path);
    };
    services.reportError = [this](const QString& title, const QString& text) {
        reports_ << title + u':' + text;
    };
    form_ = std::make_unique<TfmMain>(services);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
}

void TestFrmMainMenu::cleanup() {
    // Closing saves into the test's folder, which the next test starts without.
    form_.reset();
    reports_ << guitest::TakeReports();
    QCOMPARE(reports_, QStringList());
}

MenuItem* TestFrmMainMenu::item(const char* name) const {
    auto* entry = form_->findChild<MenuItem*>(QLatin1String(name));
    if (entry == nullptr) {
        qFatal("no entry %s", name);
    }
    return entry;
}

QMenu* TestFrmMainMenu::menu(const char* name) const {
    auto* found = form_->findChild<QMenu*>(QLatin1String(name));
    if (found == nullptr) {
        qFatal("no menu %s", name);
    }
    return found;
}

// Alt + `key` in the window, from its focused control.
void TestFrmMainMenu::openMenu(Qt::Key key, QMenu* expected) {
    if (!form_->isActiveWindow()) {
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : form_.get(), key, Qt::AltModifier);
    QTRY_VERIFY(expected->isVisible());
}

QString TestFrmMainMenu::iniText() const {
    QFile file(form_->IniFileName);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void TestFrmMainMenu::actions_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("handled");
    QTest::newRow("ActAppHelpIndex") << 0 << "Index de l'aide" << false;
    QTest::newRow("ActAppReadme") << 1 << "Lisez-moi" << true;
    QTest::newRow("ActAppAbout") << 2 << "A propos..." << true;
    QTest::newRow("ActAppClose") << 3 << "Quitter" << true;
}

void TestFrmMainMenu::actions() {
    QFETCH(int, index);
    QFETCH(QString, caption);
    QFETCH(bool, handled);
    QCOMPARE(controls().ActionList1->Actions().size(), 4);
    platform::Action* action = controls().ActionList1->Actions().at(index);
    QCOMPARE(action->objectName(), QString::fromLatin1(QTest::currentDataTag()));
    QCOMPARE(action->Caption(), caption);
    QCOMPARE(action->Hint(), caption);
    QCOMPARE(bool(action->OnExecute()), handled);
    QVERIFY(action->isEnabled());
    QVERIFY(action->isVisible());
    QVERIFY(action->DisableIfNoHandler());
    QVERIFY(action->shortcut().isEmpty());
}

void TestFrmMainMenu::menuStructure() {
    QCOMPARE(form_->menuBar(), controls().AdvMainMenu1);
    QMenu* file = menu("Fichier1");
    QMenu* help = menu("Aide1");
    QCOMPARE(controls().AdvMainMenu1->actions(),
             (QList<QAction*>{file->menuAction(), help->menuAction()}));
    QCOMPARE(file->title(), QStringLiteral("&Fichier"));
    QCOMPARE(help->title(), QStringLiteral("&Aide"));

    QCOMPARE(file->actions(), QList<QAction*>{item("Quitter1")});
    const QList<QAction*> entries = help->actions();
    QCOMPARE(entries.size(), 5);
    QCOMPARE(entries[0], item("Indexdelaide1"));
    QVERIFY(entries[1]->isSeparator());
    QCOMPARE(entries[1]->objectName(), QStringLiteral("N1"));
    QCOMPARE(entries[2], item("Lisezmoi1"));
    QVERIFY(entries[3]->isSeparator());
    QCOMPARE(entries[3]->objectName(), QStringLiteral("N2"));
    QCOMPARE(entries[4], item("Apropos1"));

    // The menus keep the system's menu font, not the window's, and the styler's colours.
    QCOMPARE(controls().AdvMainMenu1->font(), QApplication::font("QMenuBar"));
    QCOMPARE(help->font(), QApplication::font("QMenu"));
    QCOMPARE(help->style(), controls().AdvMenuOfficeStyler1);
    QCOMPARE(controls().AdvMainMenu1->style(), controls().AdvMenuOfficeStyler1);
}

void TestFrmMainMenu::menusAndEntriesTakeTheirActions() {
    const struct {
        const char* entry;
        platform::Action* action;
        const char* text;
    } cases[] = {
        {"Quitter1", controls().ActAppClose, "&Quitter"},
        {"Indexdelaide1", controls().ActAppHelpIndex, "&Index de l'aide"},
        {"Lisezmoi1", controls().ActAppReadme, "&Lisez-moi"},
        {"Apropos1", controls().ActAppAbout, "&A propos..."},
    };
    for (const auto& c : cases) {
        MenuItem* entry = item(c.entry);
        QCOMPARE(entry->LinkedAction(), c.action);
        QCOMPARE(entry->text(), QString::fromUtf8(c.text));
        QCOMPARE(entry->statusTip(), c.action->Hint());
        QVERIFY(entry->shortcut().isEmpty());
    }
}

void TestFrmMainMenu::helpIndexGreyedAndInert() {
    QMenu* help = menu("Aide1");
    openMenu(Qt::Key_A, help);
    QVERIFY(!item("Indexdelaide1")->isEnabled());
    QVERIFY(!controls().ActAppHelpIndex->isEnabled());
    for (const char* name : {"Lisezmoi1", "Apropos1"}) {
        QVERIFY(item(name)->isEnabled());
    }
    // Neither a click nor its letter does anything.
    const QPoint index = help->actionGeometry(item("Indexdelaide1")).center();
    guitest::PointTo(help, index);
    QTest::mouseClick(help, Qt::LeftButton, {}, index);
    QTest::keyClick(help, Qt::Key_I);
    QVERIFY(help->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(opened_, QStringList());
    QTest::keyClick(help, Qt::Key_Escape);
    QTRY_VERIFY(!help->isVisible());
    // Still greyed the next time.
    openMenu(Qt::Key_A, help);
    QVERIFY(!item("Indexdelaide1")->isEnabled());
    QTest::keyClick(help, Qt::Key_Escape);
}

void TestFrmMainMenu::quitSavesAndClosesLikeTheCloseBox_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Alt+F, Q") << "keys";
    QTest::newRow("click on Fichier, Quitter") << "mouse";
    QTest::newRow("the close box") << "close box";
}

void TestFrmMainMenu::quitSavesAndClosesLikeTheCloseBox() {
    QFETCH(QString, how);
    form_->UserPrefs.PrefValue2Precision = 7;
    form_->UserPrefs.PrefValue2Index = 5;
    if (how == QLatin1String("keys")) {
        openMenu(Qt::Key_F, menu("Fichier1"));
        QTest::keyClick(menu("Fichier1"), Qt::Key_Q);
    } else if (how == QLatin1String("mouse")) {
        QMenu* file = menu("Fichier1");
        const QPoint fichier = controls().AdvMainMenu1->actionGeometry(file->menuAction()).center();
        guitest::PointTo(controls().AdvMainMenu1, fichier);
        QTest::mouseClick(controls().AdvMainMenu1, Qt::LeftButton, {}, fichier);
        QTRY_VERIFY(file->isVisible());
        const QPoint quitter = file->actionGeometry(item("Quitter1")).center();
        guitest::PointTo(file, quitter);
        QTest::mouseClick(file, Qt::LeftButton, {}, quitter);
    } else {
        // What the window system does when the close box is clicked.
        form_->windowHandle()->close();
    }
    QTRY_VERIFY(!form_->isVisible());
    const QString ini = iniText();
    QVERIFY2(ini.contains(QStringLiteral("[UserPrefs]")), qPrintable(ini));
    QVERIFY2(ini.contains(QStringLiteral("Value2precision=7")), qPrintable(ini));
    QVERIFY2(ini.contains(QStringLiteral("Value2Index=5")), qPrintable(ini));
}

void TestFrmMainMenu::readme_data() {
    QTest::addColumn<QByteArray>("contents"); // empty: no file
    QTest::addColumn<QString>("opener");
    QTest::addColumn<int>("offered");
    QTest::addColumn<QString>("shown"); // what the read-me window shows; empty: no window
    const QByteArray utf8 = "Lisez-moi : unit\xC3\xA9s\n";
    const QString text = QStringLiteral("Lisez-moi : unités\n");
    QTest::newRow("file present") << utf8 << "opens" << 1 << QString();
    QTest::newRow("file absent") << QByteArray() << "opens" << 0 << QString();
    QTest::newRow("absent, no program for text files")
        << QByteArray() << "refuses" << 0 << QString();
    // Without a desktop program the read-me still shows, in a window of the program's own.
    QTest::newRow("no program for text files") << utf8 << "refuses" << 1 << text;
    QTest::newRow("the desktop fails") << utf8 << "throws" << 1 << text;
    QTest::newRow("Latin-1 file") << QByteArray("Lisez-moi : unit\xE9s\n") << "refuses" << 1
                                  << text;
}

void TestFrmMainMenu::readme() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, opener);
    QFETCH(int, offered);
    QFETCH(QString, shown);
    const QString readme = dir_.filePath(QStringLiteral("A_Lire.txt"));
    QFile::remove(readme);
    if (!contents.isEmpty()) {
        QFile file(readme);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }
    if (opener == QLatin1String("refuses")) {
        opener_ = [](const QString&) { return false; };
    } else if (opener == QLatin1String("throws")) {
        opener_ = [](const QString&) -> bool { throw std::runtime_error("no desktop"); };
    }
    const guitest::ExpectDialogs readmeWindow;
    // Chosen twice: the second time brings the same read-me window back, never a second one.
    for (int time = 1; time <= 2; ++time) {
        QMenu* help = menu("Aide1");
        openMenu(Qt::Key_A, help);
        QTest::keyClick(help, Qt::Key_L);
        QTRY_VERIFY(!help->isVisible());
        QCOMPARE(opened_, QStringList(offered * time, readme));
        // No report (checked on cleanup), no modal box; the window stays.
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(form_->isVisible());
        const QList<TfmReadme*> windows = form_->findChildren<TfmReadme*>();
        if (shown.isEmpty()) {
            QCOMPARE(windows.size(), 0);
            continue;
        }
        QCOMPARE(windows.size(), 1);
        TfmReadme* window = windows.front();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->memText->toPlainText(), shown);
        QVERIFY(window->memText->isReadOnly());
        // Closed with its button, it stays for the next time.
        QTest::mouseClick(window->btnClose, Qt::LeftButton);
        QTRY_VERIFY(!window->isVisible());
    }
}

// The desktop's own opener, xdg-open, stood in for by a script first on the PATH: it takes the
// read-me's path as its one argument; when it fails, which it tells only by its exit code as it
// ends, the read-me shows in the program's own window as when there is no opener.
void TestFrmMainMenu::readmeThroughXdgOpen_data() {
    QTest::addColumn<QByteArray>("script"); // after the line that records the argument
    QTest::addColumn<bool>("ownWindow");
    QTest::newRow("opens") << QByteArray("exit 0") << false;
    QTest::newRow("no program for text files") << QByteArray("exit 4") << true;
    QTest::newRow("the file is refused") << QByteArray("exit 2") << true;
    QTest::newRow("dies") << QByteArray("kill -9 $$") << true;
    QTest::newRow("fails after a while") << QByteArray("sleep 0.3; exit 3") << true;
}

void TestFrmMainMenu::readmeThroughXdgOpen() {
    QFETCH(QByteArray, script);
    QFETCH(bool, ownWindow);
    const QString bin = dir_.filePath(QStringLiteral("bin"));
    const QString argument = dir_.filePath(QStringLiteral("argument"));
    QFile::remove(argument);
    QVERIFY(QDir().mkpath(bin));
    {
        QFile opener(bin + QStringLiteral("/xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly | QIODevice::Truncate));
        opener.write("#!/bin/sh\nprintf '%s|%s' \"$1\" \"$#\" >'" + QFile::encodeName(argument) +
                     "'\n" + script + "\n");
        opener.close();
        QVERIFY(opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath);
    const auto restorePath = qScopeGuard([&savedPath] { qputenv("PATH", savedPath); });

    // The window with the desktop's own opener.
    form_.reset();
    TfmMainServices services;
    services.exeName = dir_.filePath(QStringLiteral("voltaris"));
    services.userIniFileName = dir_.filePath(QStringLiteral("config/voltaris/voltaris.ini"));
    services.reportError = [this](const QString& title, const QString& text) {
        reports_ << title + u':' + text;
    };
    form_ = std::make_unique<TfmMain>(services);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));

    const guitest::ExpectDialogs readmeWindow;
    const QString readme = dir_.filePath(QStringLiteral("A_Lire.txt"));
    QMenu* help = menu("Aide1");
    openMenu(Qt::Key_A, help);
    QTest::keyClick(help, Qt::Key_L);
    QTRY_VERIFY(QFileInfo::exists(argument));
    QFile recorded(argument);
    QVERIFY(recorded.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(recorded.readAll()), readme + QStringLiteral("|1"));
    if (ownWindow) {
        QTRY_COMPARE(form_->findChildren<TfmReadme*>().size(), 1);
        TfmReadme* window = form_->findChildren<TfmReadme*>().front();
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->memText->toPlainText(), QStringLiteral("Lisez-moi\n"));
        window->close();
    } else {
        // Long enough for an exit code to come back and be read.
        QTest::qWait(500);
        QCOMPARE(form_->findChildren<TfmReadme*>().size(), 0);
    }
}

void TestFrmMainMenu::aboutTwiceGivesTwoFreshBoxes() {
    const guitest::ExpectDialogs aboutBoxes;
    struct Seen {
        QPointer<TfmAbout> box;
        QObject* owner = nullptr;
        int startPosition = -1;
        bool scrolling = false;
    };
    QList<Seen> seen;
    for (int showing = 0; showing < 2; ++showing) {
        WhenModal([&seen](QWidget* modal) {
            auto* box = qobject_cast<TfmAbout*>(modal);
            QVERIFY(box != nullptr);
            seen.append({box, box->parent(),
                         guitest::AboutBoxControls(box).JvScrollText1->position(),
                         guitest::AboutBoxControls(box).JvScrollText1->isActive()});
            // Let the line rise half way before the box closes.
            for (int step = 0; step < 12; ++step) {
                guitest::AboutBoxControls(box).JvScrollText1->step();
            }
            QCOMPARE(guitest::AboutBoxControls(box).JvScrollText1->position(), 13);
            QTest::keyClick(guitest::AboutBoxControls(box).btnOK, Qt::Key_Return);
        });
        QMenu* help = menu("Aide1");
        openMenu(Qt::Key_A, help);
        QTest::keyClick(help, Qt::Key_A);
        // The showing is over when the key's handling returns; the box is gone with it.
        QCOMPARE(seen.size(), showing + 1);
        QVERIFY(seen.back().box.isNull());
        QVERIFY(form_->findChildren<TfmAbout*>().isEmpty());
    }
    for (const Seen& each : seen) {
        QCOMPARE(each.owner, form_.get());
        QCOMPARE(each.startPosition, 25);
        QVERIFY(each.scrolling);
    }
    QVERIFY(form_->isVisible());
}

VOLTARIS_GUI_TEST_MAIN(TestFrmMainMenu)
#include "frmMainMenu_test.moc"
