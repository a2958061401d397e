// SPDX-License-Identifier: MIT
// The window's menu bar and its entries.
#include "platform/controls/MainMenu.h"

#include "platform/controls/ActionList.h"

#include <QKeySequence>
#include <QMenu>
#include <QShortcut>

namespace platform {

namespace {

// The caption a menu's title or an entry shows, without its accelerator mark.
const char* const CaptionProperty = "voltarisCaption";

// A MenuItem answers with the caption it copied from its action; a menu's title keeps its own in
// the property that AddMenu sets. The shown text is no substitute, as it already carries marks and
// doubled "&" characters. An action with neither source yields an empty string, which the two
// Assign functions would then write as its text.
QString CaptionOf(QAction* action) {
    if (auto* item = qobject_cast<MenuItem*>(action)) {
        return item->Caption();
    }
    return action->property(CaptionProperty).toString();
}

} // namespace

// The first SyncFromAction runs before the entry is in its menu's list of actions, so the
// accelerators handed out there pass it by; AddItem hands them out again once the entry is added.
MenuItem::MenuItem(Action* action, QObject* parent) : QAction(parent), action_(action) {
    connect(action, &QAction::changed, this, &MenuItem::SyncFromAction);
    connect(this, &QAction::triggered, action, [this] {
        if (action_) {
            action_->Execute();
        }
    });
    SyncFromAction();
}

// Once the action is destroyed the QPointer reads null, and the entry keeps the state it last
// showed.
void MenuItem::SyncFromAction() {
    if (!action_) {
        return;
    }
    setStatusTip(action_->Hint());
    setToolTip(action_->Hint());
    setEnabled(action_->isEnabled());
    setVisible(action_->isVisible());
    if (caption_ != action_->Caption() || text().isEmpty()) {
        // Stored before AssignAccelerators runs, because CaptionOf reads it from there. The
        // setText below serves an entry whose parent is not a menu.
        caption_ = action_->Caption();
        QString none;
        setText(MainMenu::WithAccelerator(caption_, none));
        if (auto* menu = qobject_cast<QMenu*>(parent())) {
            MainMenu::AssignAccelerators(menu);
        }
    }
}

MainMenu::MainMenu(QWidget* parent) : QMenuBar(parent) {
    // The bar stays inside the window on every desktop, as the entries' accelerators expect.
    setNativeMenuBar(false);
    // F10 reaches the menus from wherever the focus is in the window, as on other desktops.
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    f10->setContext(Qt::WindowShortcut);
    connect(f10, &QShortcut::activated, this, &MainMenu::OpenFirstMenu);
}

bool MainMenu::OpenFirstMenu() {
    for (QAction* title : actions()) {
        QMenu* menu = title->menu();
        if (menu == nullptr || !title->isVisible() || !title->isEnabled()) {
            continue;
        }
        // The menu updates its entries' actions as it opens, so that the entry highlighted can
        // really be chosen.
        setActiveAction(title);
        for (QAction* entry : menu->actions()) {
            if (!entry->isSeparator() && entry->isVisible() && entry->isEnabled()) {
                menu->setActiveAction(entry);
                break;
            }
        }
        // True as soon as a menu was opened, even if none of its entries could be highlighted.
        return true;
    }
    return false;
}

QMenu* MainMenu::AddMenu(const QString& name, const QString& caption) {
    auto* menu = new QMenu(this);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    // Has to precede AssignBarAccelerators, which builds the title from this property.
    menu->menuAction()->setProperty(CaptionProperty, caption);
    addMenu(menu);
    connect(menu, &QMenu::aboutToShow, menu, [menu] { UpdateItems(menu); });
    AssignBarAccelerators();
    return menu;
}

MenuItem* MainMenu::AddItem(QMenu* menu, const QString& name, Action* action) {
    auto* item = new MenuItem(action, menu);
    item->setObjectName(name);
    menu->addAction(item);
    AssignAccelerators(menu);
    return item;
}

QAction* MainMenu::AddSeparator(QMenu* menu, const QString& name) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(name);
    return separator;
}

// With "Save & Exit" and `taken` holding "S", the text becomes "Save && Exit", S is passed over, A
// is free: the result is "S&ave && Exit" and `taken` becomes "SA".
QString MainMenu::WithAccelerator(const QString& caption, QString& taken) {
    QString text = caption;
    text.replace(u'&', QStringLiteral("&&"));
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&') {
            ++i; // the doubled mark of a literal "&"
            continue;
        }
        const QChar key = text[i].toUpper();
        if (key.isLetterOrNumber() && !taken.contains(key)) {
            taken.append(key);
            text.insert(i, u'&');
            break;
        }
    }
    return text;
}

// Hidden and disabled entries claim letters too, so the marks do not depend on which entries are
// showing.
void MainMenu::AssignAccelerators(QMenu* menu) {
    QString taken;
    for (QAction* entry : menu->actions()) {
        if (!entry->isSeparator()) {
            entry->setText(WithAccelerator(CaptionOf(entry), taken));
        }
    }
}

void MainMenu::AssignBarAccelerators() {
    QString taken;
    for (QAction* entry : actions()) {
        entry->setText(WithAccelerator(CaptionOf(entry), taken));
    }
}

void MainMenu::UpdateItems(QMenu* menu) {
    for (QAction* entry : menu->actions()) {
        if (auto* item = qobject_cast<MenuItem*>(entry)) {
            if (Action* action = item->LinkedAction()) {
                action->Update();
            }
            // Called directly, so the entry is up to date even when Update raised no change
            // signal.
            item->SyncFromAction();
        }
    }
}

} // namespace platform
