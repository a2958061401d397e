// SPDX-License-Identifier: MIT
// Stands for the window's menu bar: menus of entries that show and run actions of an action list,
// with accelerators given automatically to the first free letter of each caption; F10 opens it.
#pragma once

#include <QAction>
#include <QMenuBar>
#include <QPointer>
#include <QString>

class QMenu;

namespace platform {

class Action;

// An entry of a drop-down menu. It has no caption of its own: it shows its action's caption (with
// the accelerator its menu gave it), hint and enabled state, and choosing it executes the action.
class MenuItem : public QAction {
    Q_OBJECT

public:
    MenuItem(Action* action, QObject* parent);

    platform::Action* LinkedAction() const { return action_; }
    // The caption shown, without the accelerator mark.
    QString Caption() const { return caption_; }

    // Takes the action's caption, hint, enabled state and visibility again; a new caption has the
    // accelerators of the entry's menu handed out again.
    void SyncFromAction();

private:
    QPointer<platform::Action> action_;
    QString caption_;
};

class MainMenu : public QMenuBar {
    Q_OBJECT

public:
    explicit MainMenu(QWidget* parent = nullptr);

    // A drop-down menu at the end of the bar, named `name` (its menuAction() is named too).
    QMenu* AddMenu(const QString& name, const QString& caption);
    // An entry at the end of `menu` showing `action`.
    MenuItem* AddItem(QMenu* menu, const QString& name, Action* action);
    // A separator line at the end of `menu`.
    QAction* AddSeparator(QMenu* menu, const QString& name);

    // The text `caption` gets in a menu whose other entries took the accelerators in `taken`
    // (upper-case letters and digits): a mark before the first letter or digit not yet taken, which
    // joins `taken`; no mark when every one is taken. A literal "&" stays literal.
    static QString WithAccelerator(const QString& caption, QString& taken);

    // Hands out the accelerators of one menu again, in the order of its entries.
    static void AssignAccelerators(QMenu* menu);

    // What F10 does anywhere in the window: opens the first menu that can open, its title
    // highlighted on the bar and its first entry that can be chosen highlighted, as Alt and the
    // menu's letter do. False when no menu can open.
    bool OpenFirstMenu();

private:
    // The same for the menus' titles on the bar.
    void AssignBarAccelerators();
    // Before a menu opens, each of its entries updates its action and takes the action's state.
    static void UpdateItems(QMenu* menu);
};

} // namespace platform
