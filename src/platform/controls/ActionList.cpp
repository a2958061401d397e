// SPDX-License-Identifier: MIT
// The window's action list.
#include "platform/controls/ActionList.h"

#include "platform/system/Application.h"

#include <exception>

namespace platform {

Action::Action(QObject* parent) : QAction(parent) {
    connect(this, &QAction::triggered, this, [this] { Execute(); });
}

void Action::SetHint(const QString& hint) {
    setStatusTip(hint);
    setToolTip(hint);
}

void Action::Update() {
    if (isEnabled() && disableIfNoHandler_ && !onExecute_) {
        setEnabled(false);
    }
}

bool Action::Execute() {
    Update();
    if (!isEnabled() || !onExecute_) {
        return false;
    }
    try {
        onExecute_(this);
    } catch (const std::exception& error) {
        // Nothing of the window's own handles it: the standard error report shows it, and the
        // program carries on.
        Application::ShowException(error);
    }
    return true;
}

ActionList::ActionList(QObject* parent) : QObject(parent) {}

Action* ActionList::Add(const QString& name, const QString& caption, const QString& hint,
                        Action::ExecuteHandler handler) {
    auto* action = new Action(this);
    action->setObjectName(name);
    action->SetCaption(caption);
    action->SetHint(hint);
    action->SetOnExecute(std::move(handler));
    actions_.append(action);
    return action;
}

} // namespace platform
