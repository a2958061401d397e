// SPDX-License-Identifier: MIT
// Tests of the action list: captions and hints, the rule that disables an action nothing handles,
// and how executing runs the handler.
#include "platform/controls/ActionList.h"

#include "platform/system/Application.h"
#include "support/GuiTestFixture.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>

using platform::Action;
using platform::ActionList;

// Builds actions through ActionList::Add or on their own, then checks what Update, Execute and
// QAction's own trigger do to the enabled state and to the handler. Qt Test runs the private slots
// in turn and calls update_data first to supply the rows of update. Each test makes its own list
// or action, so no action state carries over between them.
class TestActionList : public QObject {
    Q_OBJECT

private slots:
    void addKeepsOrderNamesAndTexts();
    void update_data();
    void update();
    void executeRunsTheHandlerOnceWithTheActionAsSender();
    void executeWithoutHandlerDisablesAndRunsNothing();
    void disabledActionRunsNothing();
    void errorOfAHandlerGoesToTheStandardReport();
};

void TestActionList::addKeepsOrderNamesAndTexts() {
    ActionList list;
    list.Add(QStringLiteral("ActOne"), QStringLiteral("Un"), QStringLiteral("Le premier"));
    list.Add(QStringLiteral("ActTwo"), QStringLiteral("Deux"), QStringLiteral("Le second"),
             [](QObject*) {});
    QCOMPARE(list.Actions().size(), 2);
    Action* first = list.Actions().at(0);
    Action* second = list.Actions().at(1);
    QCOMPARE(first->objectName(), QStringLiteral("ActOne"));
    QCOMPARE(first->Caption(), QStringLiteral("Un"));
    QCOMPARE(first->Hint(), QStringLiteral("Le premier"));
    QCOMPARE(second->objectName(), QStringLiteral("ActTwo"));
    // findChild searches only the list's descendants, so this also holds Add to making the action
    // a QObject child of the list.
    QCOMPARE(list.findChild<Action*>(QStringLiteral("ActTwo")), second);
    // The first action has no handler and is still enabled here: adding alone does not apply the
    // rule, which waits for Update or Execute.
    for (Action* action : list.Actions()) {
        QVERIFY(action->isEnabled());
        QVERIFY(action->isVisible());
        QVERIFY(action->DisableIfNoHandler());
        QVERIFY(action->shortcut().isEmpty());
        QVERIFY(action->icon().isNull());
        QVERIFY(!action->isCheckable());
    }
}

void TestActionList::update_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("disableIfNoHandler");
    QTest::addColumn<bool>("handler");
    QTest::addColumn<bool>("enabledAfter");
    QTest::newRow("no handler: disabled") << true << true << false << false;
    QTest::newRow("handler: stays enabled") << true << true << true << true;
    QTest::newRow("rule off: stays enabled") << true << false << false << true;
    // Update may only take the enabled state away: a handler does not bring back an action that
    // was disabled explicitly.
    QTest::newRow("disabled with handler: stays disabled") << false << true << true << false;
}

void TestActionList::update() {
    QFETCH(bool, enabled);
    QFETCH(bool, disableIfNoHandler);
    QFETCH(bool, handler);
    QFETCH(bool, enabledAfter);
    Action action;
    action.setEnabled(enabled);
    action.SetDisableIfNoHandler(disableIfNoHandler);
    if (handler) {
        action.SetOnExecute([](QObject*) {});
    }
    action.Update();
    QCOMPARE(action.isEnabled(), enabledAfter);
    // A second pass must change nothing, whichever way the first one went.
    action.Update();
    QCOMPARE(action.isEnabled(), enabledAfter);
}

void TestActionList::executeRunsTheHandlerOnceWithTheActionAsSender() {
    ActionList list;
    QList<QObject*> senders;
    // Recording the argument gives both facts at once: the length is the number of runs, the
    // entries are the senders.
    Action* action = list.Add(QStringLiteral("ActRun"), QStringLiteral("Lancer"), QString(),
                              [&senders](QObject* sender) { senders.append(sender); });
    QVERIFY(action->Execute());
    QCOMPARE(senders, QList<QObject*>{action});
    // Triggering the action, as a menu or a key does, goes the same way, once.
    action->trigger();
    QCOMPARE(senders, (QList<QObject*>{action, action}));
    QVERIFY(action->isEnabled());
}

void TestActionList::executeWithoutHandlerDisablesAndRunsNothing() {
    ActionList list;
    Action* action = list.Add(QStringLiteral("ActNone"), QStringLiteral("Rien"), QString());
    // Watching starts after Add, so only the change made by Execute is counted.
    QSignalSpy changed(action, &QAction::changed);
    QVERIFY(!action->Execute());
    QVERIFY(!action->isEnabled());
    QCOMPARE(changed.count(), 1);
}

void TestActionList::disabledActionRunsNothing() {
    int runs = 0;
    Action action;
    // With a handler set, only the disabled state can be what stops the run.
    action.SetOnExecute([&runs](QObject*) { ++runs; });
    action.setEnabled(false);
    QVERIFY(!action.Execute());
    action.trigger();
    QCOMPARE(runs, 0);
}

void TestActionList::errorOfAHandlerGoesToTheStandardReport() {
    Action action;
    // The escapes are the UTF-8 bytes of "é", which the report must decode to match the text
    // expected below.
    action.SetOnExecute([](QObject*) { throw std::runtime_error("Plus de m\xc3\xa9moire"); });
    // True means that the handler was run, not that it succeeded; the exception must not leave
    // Execute.
    QVERIFY(action.Execute());
    action.trigger();
    const QString report = platform::Application::Title() + QStringLiteral(":Plus de mémoire.");
    // One report for each run, Execute's and trigger's. The outer parentheses keep the macro from
    // splitting its argument at the comma.
    QCOMPARE(guitest::TakeReports(), (QStringList{report, report}));
    QVERIFY(action.isEnabled());
}

VOLTARIS_GUI_TEST_MAIN(TestActionList)
#include "ActionList_test.moc"
