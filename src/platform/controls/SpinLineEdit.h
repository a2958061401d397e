// SPDX-License-Identifier: MIT
// What the spin fields have in common: a flat line edit with two spin buttons at its right edge,
// the wheel and the Up/Down/Page keys that step it, the refusal of menu letters that no menu took,
// the colours as the program sets them, and an entry that starts when the field gains the focus
// and ends when it truly loses it. Each field brings its own key filter, step and focus look.
#pragma once

#include "platform/controls/Look.h"
#include "platform/controls/SpinButtons.h"

#include <QColor>
#include <QLineEdit>
#include <QVariant>

#include <optional>

namespace platform {

class FieldEntry;

// Built on QLineEdit rather than QAbstractSpinBox, whose machinery differs from these fields where
// the user can tell: it steps on the press of a button where these step on its release (then
// every 100 ms after 400 ms while held, and once more on release); its Page Up/Down step ten
// times (the value fields step once); its wheel takes the focus and steps a field that did not
// have it; and its validation and fix-up on every key would have to be undone to keep the
// transient texts ("-", ",", blanks) that the value fields hold and read as 0. Our own code is
// kept for exactly these: SpinButtons' timing, the key filter, the step keys and the wheel. Text,
// selection, undo, the change signal (textChanged) and painting are QLineEdit's.
class SpinLineEdit : public QLineEdit {
    Q_OBJECT

public:
    // Background and text colours as the program sets them; they show at once, also while the
    // field has the focus (replacing the focus colours until the next change of focus).
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);

    // Gives the field the keyboard focus at once, its window made the active one first when it is
    // not: what a click on the field does, for assistive tools that act on the field of a window
    // that is not active.
    void takeFocus();

    // The number as assistive tools read and set it, with its range and step: a real for the
    // value fields, an integer for the decimals spinners. Setting it writes the number as the
    // field's own setter does, without taking the focus.
    virtual QVariant currentValue() const = 0;
    virtual void setCurrentValue(double value) = 0;
    virtual QVariant minimumValue() const = 0;
    virtual QVariant maximumValue() const = 0;
    virtual QVariant stepSize() const = 0;

    // Every change of the text, by the user or the program, comes as QLineEdit::textChanged;
    // a QSignalBlocker keeps a program write quiet.

signals:
    // A typed key, or a paste, was refused with the warning beep (a key swallowed silently raises
    // nothing).
    void keyRefused();

protected:
    // `ring` is the width of the border kept around the text and the spin buttons (where a focus
    // frame is drawn); `fontColor` is the text colour the field starts with.
    SpinLineEdit(QWidget* parent, int ring, const QColor& fontColor);

    // One step of the spin buttons, Up/Down and the wheel, `steps` times (negative: down).
    virtual void spin(int steps) = 0;
    // Page Up (+1) and Page Down (-1); one step unless the field says otherwise.
    virtual void spinPage(int direction);
    // The key filter for one typed printable character: true when the key is dealt with (taken,
    // refused or ignored), false when the line edit should insert it.
    virtual bool filterCharacter(char32_t typed) = 0;
    // Text pasted into the field (the paste keys, the context menu's paste, the middle button's
    // selection, a drop), at the caret in place of the selection; the line edit's own insertion
    // unless the field says otherwise.
    virtual void pasteText(const QString& text);

    // The entry starts (the field gains the focus anew) and ends (the field loses it for good);
    // isEntered() already tells the new state when they run.
    virtual void enter() = 0;
    virtual void leave() = 0;
    bool isEntered() const { return entered_; }

    // The focus look: the text turns yellow and, when one is given, the background changes;
    // the normal look brings back the text colour of before the focus.
    void showFocusColours(std::optional<QColor> background = std::nullopt);
    void showNormalColours(std::optional<QColor> background = std::nullopt);

    // Refuses the key being typed or the text being pasted: the warning beep, and keyRefused.
    void refuseKey();

    // Whether the text is empty once leading and trailing blanks and control characters go.
    bool isTextBlank() const;

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColours();
    void endEntry();

    SpinButtons* buttons_ = nullptr;
    FieldEntry* entry_ = nullptr;
    WheelNotches wheel_;
    int ring_ = 0;
    QColor color_ = clBlack;
    QColor fontColor_;
    QColor rememberedFontColor_;
    bool entered_ = false;
};

} // namespace platform
