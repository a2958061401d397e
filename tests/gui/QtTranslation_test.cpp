// SPDX-License-Identifier: MIT
// Tests of Qt's own texts in French: the value fields' context menu speaks French on an English
// desktop, and a missing translation leaves Qt's English texts without stopping anything.
#include "gui/frmMain.h"
#include "platform/controls/RealSpinEdit.h"
#include "platform/system/QtTranslation.h"
#include "support/GuiTestFixture.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// The window's surroundings: its program folder is the test's own.
TfmMainServices ServicesIn(const guitest::ProgramFolder& folder) {
    TfmMainServices services;
    services.exeName = folder.ExeName();
    return services;
}

// The entries of the context menu the widget shows, as the user reads them: no accelerator mark,
// no shortcut after the tab. The menu is read from a timer, since a widget may show it modally.
QStringList ContextMenuEntries(QWidget* widget) {
    QStringList entries;
    bool seen = false;
    QTimer::singleShot(0, widget, [&entries, &seen] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (const QAction* action : menu->actions()) {
                if (!action->isSeparator()) {
                    entries.append(action->text().section(u'\t', 0, 0).remove(u'&'));
                }
            }
            menu->close();
        }
        seen = true;
    });
    const QPoint inside = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, inside, widget->mapToGlobal(inside));
    QApplication::sendEvent(widget, &event);
    if (!QTest::qWaitFor([&seen] { return seen; })) {
        return {};
    }
    return entries;
}

} // namespace

class TestQtTranslation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void missingTranslation();
    void valueFieldMenuInFrench_data();
    void valueFieldMenuInFrench();
};

void TestQtTranslation::initTestCase() {
    // An English desktop: the program's French must not depend on the user's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(QLocale().language(), QLocale::English);
}

void TestQtTranslation::missingTranslation() {
    const QTemporaryDir empty;
    QVERIFY(!platform::InstallQtFrench(empty.path()));
    QVERIFY(!platform::InstallQtFrench(QString()));
    const guitest::ProgramFolder folder;
    TfmMain window(ServicesIn(folder));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(ContextMenuEntries(guitest::Find<platform::RealSpinEdit>(&window, "edValue1"))
                .contains(QStringLiteral("Copy")));
}

void TestQtTranslation::valueFieldMenuInFrench_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("left value field") << QStringLiteral("edValue1");
    QTest::newRow("right value field") << QStringLiteral("edValue2");
    QTest::newRow("decimals spinner") << QStringLiteral("seEdValue1Precision");
}

void TestQtTranslation::valueFieldMenuInFrench() {
    QFETCH(QString, field);
    static const bool installed = platform::InstallQtFrench();
    QVERIFY2(installed, qPrintable(platform::QtTranslationsFolder()));

    const guitest::ProgramFolder folder;
    TfmMain window(ServicesIn(folder));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* widget = window.findChild<QWidget*>(field);
    QVERIFY(widget != nullptr);
    widget->setFocus();
    const QStringList entries = ContextMenuEntries(widget);
    for (const char* french :
         {"Annuler", "Rétablir", "Couper", "Copier", "Coller", "Supprimer", "Tout sélectionner"}) {
        QVERIFY2(entries.contains(QString::fromUtf8(french)),
                 qPrintable(entries.join(QStringLiteral(" | "))));
    }
}

VOLTARIS_GUI_TEST_MAIN(TestQtTranslation)
#include "QtTranslation_test.moc"
