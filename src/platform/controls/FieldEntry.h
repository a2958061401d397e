// SPDX-License-Identifier: MIT
// Decides for a spin field whether losing the keyboard focus ends its entry. The focus that goes
// to another window, to a popup menu or to the menu bar (Alt pressed alone, or a menu's letter)
// comes back to the field afterwards: the field stays entered, keeps its text as it is and runs no
// new entry on its return.
#pragma once

#include <QObject>

#include <functional>

class QFocusEvent;
class QWidget;

namespace platform {

class FieldEntry : public QObject {
    Q_OBJECT

public:
    // `leave` ends the field's entry; it runs when the menu bar hands the focus to another control
    // in place of the field, before that control hears of its focus.
    FieldEntry(QWidget* field, std::function<void()> leave);

    // Whether the field stays entered through this loss of the focus.
    bool keepsEntry(const QFocusEvent* event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watchFocus(bool on);

    QWidget* field_;
    std::function<void()> leave_;
    bool watching_ = false;
};

} // namespace platform
