// SPDX-License-Identifier: MIT
// Tests of the application's style: the menu bar's overflow arrow is the wrapped style's own, in
// both writing directions, other icons are passed through, and a menu bar is built without any
// image format plugin being loaded.
#include "platform/system/AppStyle.h"

#include "support/GuiTestFixture.h"
#include "support/LoadedLibraries.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QMenuBar>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTest>

#include <memory>

namespace {

// Every size the icon holds, as images, for comparison.
QList<QImage> Pictures(const QIcon& icon) {
    QList<QImage> pictures;
    for (const QSize& size : icon.availableSizes()) {
        pictures.append(icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32));
    }
    return pictures;
}

} // namespace

class TestAppStyle : public QObject {
    Q_OBJECT

private slots:
    // First, while nothing in this process has read a picture yet.
    void menuBarLoadsNoImagePlugin() {
        QPointer<QStyle> wrapped = QApplication::style();
        platform::AppStyle::install();
        QVERIFY(qobject_cast<platform::AppStyle*>(QApplication::style()) != nullptr);
        QVERIFY(!wrapped.isNull());

        QMenuBar bar;
        auto* button = bar.findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        QVERIFY(button != nullptr);
        QVERIFY(!button->property("icon").value<QIcon>().isNull());
        const std::optional<bool> pluginLoaded = LibraryLoaded("/imageformats/");
        if (!pluginLoaded) {
            QSKIP("this system does not list the libraries of a process");
        }
        QVERIFY(!*pluginLoaded);
    }

    void overflowArrowIsTheStylesOwn_data() {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("left to right") << false;
        QTest::newRow("right to left") << true;
    }

    void overflowArrowIsTheStylesOwn() {
        QFETCH(bool, rightToLeft);
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        platform::AppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        QStyleOption option;
        option.direction = rightToLeft ? Qt::RightToLeft : Qt::LeftToRight;

        const QIcon ours = style.standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        const QIcon theirs =
            plain->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton, &option);
        // Every size the style's own arrow has, whatever this Qt version draws, each with the
        // style's own picture.
        QVERIFY(!theirs.availableSizes().isEmpty());
        QCOMPARE(ours.availableSizes(), theirs.availableSizes());
        QCOMPARE(Pictures(ours), Pictures(theirs));
        // Between those sizes, the picture Qt picks and shrinks for a button of that size.
        for (const int side : {6, 12, 20, 24, 48, 64, 200}) {
            const QSize size(side, side);
            QVERIFY2(ours.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32) ==
                         theirs.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32),
                     qPrintable(QStringLiteral("at %1 pixels").arg(side)));
        }
    }

    void otherIconsPassThrough() {
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(QStringLiteral("Fusion")));
        platform::AppStyle style(QStyleFactory::create(QStringLiteral("Fusion")));
        const QIcon ours = style.standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
        const QIcon theirs = plain->standardIcon(QStyle::SP_ToolBarVerticalExtensionButton);
        QVERIFY(!ours.isNull());
        QCOMPARE(Pictures(ours), Pictures(theirs));
    }
};

VOLTARIS_GUI_TEST_MAIN(TestAppStyle)
#include "AppStyle_test.moc"
