// SPDX-License-Identifier: MIT
// Stands for the window's action list: named commands with a caption, a hint, an enabled state and
// an execute handler, which menu entries show and run. An action nobody handles disables itself.
#pragma once

#include <QAction>
#include <QList>
#include <QString>

#include <functional>

namespace platform {

// One command. Caption and hint are the QAction's text and status tip; the caption carries no
// accelerator mark of its own (the menu assigns accelerators to the entries that show it).
class Action : public QAction {
    Q_OBJECT

public:
    // Runs with the action itself as Sender.
    using ExecuteHandler = std::function<void(QObject* Sender)>;

    explicit Action(QObject* parent = nullptr);

    QString Caption() const { return text(); }
    void SetCaption(const QString& caption) { setText(caption); }
    QString Hint() const { return statusTip(); }
    void SetHint(const QString& hint);

    const ExecuteHandler& OnExecute() const { return onExecute_; }
    void SetOnExecute(ExecuteHandler handler) { onExecute_ = std::move(handler); }

    // Disable the action when an update finds that nothing handles it. Set on every new action.
    bool DisableIfNoHandler() const { return disableIfNoHandler_; }
    void SetDisableIfNoHandler(bool on) { disableIfNoHandler_ = on; }

    // Nothing else in the program claims to handle an action, so an update comes down to one
    // rule: an enabled action with DisableIfNoHandler and no execute handler becomes disabled.
    // An action with a handler keeps its state.
    void Update();

    // Updates the action, then runs its handler if it is still enabled; true when it ran. An error
    // escaping the handler goes to the standard error report (Application::ShowException).
    // Triggering the QAction (from a menu, a shortcut, a test) ends here too.
    bool Execute();

private:
    ExecuteHandler onExecute_;
    bool disableIfNoHandler_ = true;
};

// The window's actions, in the order they were added; each is a child of the list.
class ActionList : public QObject {
    Q_OBJECT

public:
    explicit ActionList(QObject* parent = nullptr);

    // A new action, enabled and visible, caption and hint as given, named `name`.
    Action* Add(const QString& name, const QString& caption, const QString& hint,
                Action::ExecuteHandler handler = {});

    const QList<Action*>& Actions() const { return actions_; }

private:
    QList<Action*> actions_;
};

} // namespace platform
