// SPDX-License-Identifier: MIT
// What the spin fields have in common.
#include "platform/controls/SpinLineEdit.h"

#include "platform/controls/FieldEntry.h"
#include "platform/controls/FontSubstitutes.h"
#include "platform/controls/Look.h"
#include "platform/controls/SpinFieldAccessibility.h"
#include "platform/controls/TypedKey.h"
#include "platform/system/WarningBeep.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

SpinLineEdit::SpinLineEdit(QWidget* parent, int ring, const QColor& fontColor)
    : QLineEdit(parent), ring_(ring), fontColor_(fontColor) {
    InstallFontSubstitutes();
    InstallSpinFieldAccessibility();
    setFrame(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    // The text area ends left of the spin buttons.
    setTextMargins(ring_, ring_, SpinButtons::ButtonWidth + ring_, ring_);

    entry_ = new FieldEntry(this, [this] {
        if (entered_) {
            endEntry();
        }
    });
    buttons_ = new SpinButtons(this);
    connect(buttons_, &SpinButtons::buttonPressed, this, [this] {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
        }
    });
    connect(buttons_, &SpinButtons::pressedByTool, this, &SpinLineEdit::takeFocus);
    connect(buttons_, &SpinButtons::stepped, this, [this](int direction) { spin(direction); });
    // Assistive tools hear of the new number as a spin box's value (the line edit tells them of
    // the text itself).
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (QAccessible::isActive()) {
            QAccessibleValueChangeEvent event(this, currentValue());
            QAccessible::updateAccessibility(&event);
        }
    });
    applyColours();
}

void SpinLineEdit::refuseKey() {
    WarningBeep();
    emit keyRefused();
}

void SpinLineEdit::takeFocus() {
    if (hasFocus()) {
        return;
    }
    if (QWidget* window = this->window(); !window->isActiveWindow()) {
        // Asks the desktop, and counts the window active now, so that the focus moves at once.
        // (QApplication::setActiveWindow is deprecated from Qt 6.5 on, with no replacement that
        // acts at once: activateWindow alone leaves the focus to the desktop's answer, after the
        // number is written, so the field would not be the side converted from yet. This is the
        // one place that calls it, its warning silenced here alone.)
        window->activateWindow();
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    }
    setFocus(Qt::OtherFocusReason);
}

void SpinLineEdit::setColor(const QColor& color) {
    color_ = color;
    applyColours();
}

void SpinLineEdit::setFontColor(const QColor& color) {
    fontColor_ = color;
    applyColours();
}

void SpinLineEdit::applyColours() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, color_);
    palette.setColor(QPalette::Window, color_);
    palette.setColor(QPalette::Text, fontColor_);
    setPalette(palette);
    update();
}

void SpinLineEdit::showFocusColours(std::optional<QColor> background) {
    rememberedFontColor_ = fontColor_;
    if (background) {
        color_ = *background;
    }
    fontColor_ = clYellow;
    applyColours();
}

void SpinLineEdit::showNormalColours(std::optional<QColor> background) {
    if (background) {
        color_ = *background;
    }
    fontColor_ = rememberedFontColor_;
    applyColours();
}

bool SpinLineEdit::isTextBlank() const {
    const QString text = this->text();
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() <= 0x20; });
}

void SpinLineEdit::spinPage(int direction) {
    spin(direction);
}

void SpinLineEdit::endEntry() {
    entered_ = false;
    leave();
}

void SpinLineEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back to the window gives the focus back to the field that kept it: no new entry.
    if (!entered_) {
        entered_ = true;
        enter();
    }
}

void SpinLineEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window, a popup menu or the menu bar taking the focus for a while does not leave
    // the field.
    if (entered_ && !entry_->keepsEntry(event)) {
        endEntry();
    }
}

void SpinLineEdit::pasteText(const QString& text) {
    insert(text);
}

void SpinLineEdit::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Paste)) {
        if (!isReadOnly()) {
            pasteText(QGuiApplication::clipboard()->text());
        }
        return;
    }
    switch (event->key()) {
    case Qt::Key_Up:
        spin(1);
        return;
    case Qt::Key_Down:
        spin(-1);
        return;
    case Qt::Key_PageUp:
        spinPage(1);
        return;
    case Qt::Key_PageDown:
        spinPage(-1);
        return;
    default:
        break;
    }
    const auto typed = event->text().toUcs4();
    if (typed.size() == 1 && typed.front() >= 0x20 && typed.front() != 0x7f) {
        switch (CharacterKind(event->modifiers())) {
        case KeyKind::Command:
            break;
        case KeyKind::MenuLetter:
            // No menu took the letter (the menus' own come as shortcuts, before the key reaches
            // the field): it is refused like any other stray character.
            refuseKey();
            return;
        case KeyKind::Typed:
            if (filterCharacter(typed.front())) {
                return;
            }
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

// Every way in which the line edit would insert text from elsewhere goes through pasteText.
void SpinLineEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (!menu) {
        return;
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The menu's paste is the action connected to the line edit's own paste, whatever its text
    // in the user's language; Qt has connected it by name or by member, depending on its version.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, SIGNAL(triggered()), this, SLOT(paste())) ||
            disconnect(action, &QAction::triggered, this, &QLineEdit::paste)) {
            connect(action, &QAction::triggered, this,
                    [this] { pasteText(QGuiApplication::clipboard()->text()); });
        }
    }
    menu->popup(event->globalPos());
}

void SpinLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly() &&
        rect().contains(event->position().toPoint())) {
        deselect();
        pasteText(clipboard->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void SpinLineEdit::dropEvent(QDropEvent* event) {
    if (isReadOnly() || !event->mimeData()->hasText()) {
        event->ignore();
        return;
    }
    deselect();
    setCursorPosition(cursorPositionAt(event->position().toPoint()));
    pasteText(event->mimeData()->text());
    event->acceptProposedAction();
    setFocus(Qt::MouseFocusReason);
}

void SpinLineEdit::wheelEvent(QWheelEvent* event) {
    // The wheel works on the field that has the focus, as the keyboard does.
    const int delta = event->angleDelta().y();
    if (!hasFocus() || delta == 0) {
        event->ignore();
        return;
    }
    if (const int notches = wheel_.add(delta); notches != 0) {
        spin(notches);
    }
    event->accept();
}

void SpinLineEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // Inside the ring, at the right edge.
    buttons_->setGeometry(width() - SpinButtons::ButtonWidth - ring_, ring_,
                          SpinButtons::ButtonWidth, height() - 2 * ring_);
}

} // namespace platform
