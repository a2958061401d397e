// SPDX-License-Identifier: MIT
// What a key that carries a printable character means to the spin fields, by its modifiers.
#pragma once

#include <Qt>

namespace platform {

enum class KeyKind {
    // Typed text: goes through the field's key filter.
    Typed,
    // Ctrl with a key: an editing command of the line edit (select all, copy, paste...), which
    // inserts nothing.
    Command,
    // Alt with a key: a menu letter. The menus take theirs before the field sees the key; one that
    // reaches the field belongs to no menu.
    MenuLetter,
};

// Ctrl and Alt together stand for AltGr, which types characters: they are typed text.
inline KeyKind CharacterKind(Qt::KeyboardModifiers modifiers) {
    const Qt::KeyboardModifiers held = modifiers & (Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::ControlModifier) {
        return KeyKind::Command;
    }
    if (held == Qt::AltModifier) {
        return KeyKind::MenuLetter;
    }
    return KeyKind::Typed;
}

} // namespace platform
