// SPDX-License-Identifier: MIT
// Tests of the unit list: eighteen 13-px rows fit in 250 px without a scroll bar, the silent
// ItemIndex write, and the click event for changes by the user only.
#include "UnitList.h"

#include <QScrollBar>
#include <QTest>

namespace {

// Each test builds its own form: a shown, active window with eighteen rows and no selection.
// `clicks` records the item index the list reports at each OnClick, so order and repeats both
// count.
struct Form {
    Form() {
        window.resize(300, 300);
        list = new platform::UnitList(&window);
        list->setGeometry(16, 20, 233, 250);
        for (int i = 0; i < 18; ++i) {
            list->addItem(QStringLiteral("Unité %1").arg(i));
        }
        list->OnClick = [this](QObject* sender) {
            QCOMPARE(sender, list);
            clicks << list->itemIndex();
        };
        window.show();
        // Keyboard focus takes effect only in an active window, which `setFocus` in the key test
        // relies on.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    // Owned by `window`, its Qt parent, which deletes it.
    platform::UnitList* list = nullptr;
    QList<int> clicks;
};

} // namespace

class TestUnitList : public QObject {
    Q_OBJECT

private slots:
    void allRowsShow();
    void itemIndexWriteIsSilent();
    void userChangesRaiseClick();
};

void TestUnitList::allRowsShow() {
    Form form;
    QCOMPARE(form.list->visualItemRect(form.list->item(0)).height(), 13);
    // `bottom()` is inclusive: eighteen rows cover y 0 to 233 of the 250.
    QCOMPARE(form.list->visualItemRect(form.list->item(17)).bottom(), 18 * 13 - 1);
    QVERIFY(!form.list->verticalScrollBar()->isVisible());
    QCOMPARE(form.list->frameShape(), QFrame::NoFrame);
    const QImage image = form.list->grab().toImage();
    // Row 245 lies below the last item, so this samples the empty background.
    QCOMPARE(image.pixelColor(230, 245), QColor(128, 0, 128));
}

void TestUnitList::itemIndexWriteIsSilent() {
    Form form;
    QCOMPARE(form.list->itemIndex(), -1);
    form.list->setItemIndex(5);
    QCOMPARE(form.list->itemIndex(), 5);
    // Past the last index, 17: the selection is dropped, not kept at 5.
    form.list->setItemIndex(40);
    QCOMPARE(form.list->itemIndex(), -1);
    // Select again, so that `clear()` has a selection to remove.
    form.list->setItemIndex(0);
    QCOMPARE(form.list->itemIndex(), 0);
    form.list->clear();
    QCOMPARE(form.list->itemIndex(), -1);
    QCOMPARE(form.clicks, QList<int>());
}

void TestUnitList::userChangesRaiseClick() {
    Form form;
    form.list->setItemIndex(0);
    form.list->setFocus();
    QTest::keyClick(form.list, Qt::Key_Down);
    // `visualItemRect` is in viewport coordinates, hence the click goes to the viewport.
    QTest::mouseClick(form.list->viewport(), Qt::LeftButton, {},
                      form.list->visualItemRect(form.list->item(7)).center());
    QTest::keyClick(form.list, Qt::Key_End);
    // Down moves 0 to 1, and End goes to 17; the written 0 is absent.
    QCOMPARE(form.clicks, (QList<int>{1, 7, 17}));
}

QTEST_MAIN(TestUnitList)
#include "UnitList_test.moc"
