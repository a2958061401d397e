// SPDX-License-Identifier: MIT
#include "platform/controls/FieldEntry.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

namespace platform {

namespace {

bool IsMenu(const QObject* object) {
    return qobject_cast<const QMenuBar*>(object) != nullptr ||
           qobject_cast<const QMenu*>(object) != nullptr;
}

} // namespace

FieldEntry::FieldEntry(QWidget* field, std::function<void()> leave)
    : QObject(field), field_(field), leave_(std::move(leave)) {}

bool FieldEntry::keepsEntry(const QFocusEvent* event) {
    if (!field_->isVisible() || !field_->isEnabled()) {
        return false;
    }
    switch (event->reason()) {
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        // The window gives the focus back to the control that had it.
        return field_->window()->focusWidget() == field_;
    case Qt::MenuBarFocusReason:
        // The menu bar gives it back when it is done, unless the user moves it elsewhere
        // meanwhile: then the field is left at that moment.
        if (IsMenu(QApplication::focusWidget())) {
            watchFocus(true);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void FieldEntry::watchFocus(bool on) {
    if (on != watching_) {
        watching_ = on;
        if (on) {
            qApp->installEventFilter(this);
        } else {
            qApp->removeEventFilter(this);
        }
    }
}

bool FieldEntry::eventFilter(QObject* watched, QEvent* event) {
    // Only a control of the field's own window takes the focus in its place; a dialog that a menu
    // command opens gives it back when it closes.
    if (event->type() == QEvent::FocusIn && watched->isWidgetType() && !IsMenu(watched) &&
        static_cast<QWidget*>(watched)->window() == field_->window()) {
        watchFocus(false);
        if (watched != field_ && leave_) {
            leave_();
        }
    }
    return false;
}

} // namespace platform
