// SPDX-License-Identifier: MIT
// Stands for the whole-number spin field used for the number of decimals.
#include "IntSpinEdit.h"

#include "FieldEntry.h"
#include "FontSubstitutes.h"
#include "SpinButtons.h"
#include "TypedKey.h"
#include "WarningBeep.h"
#include "numtext.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

namespace platform {

namespace {

const QColor focusText(255, 255, 0);

// An empty text counts as blank too, since all_of holds for no characters. Spaces, tabs and other
// control characters up to 0x20 pass; a no-break space (0xA0) does not.
bool IsBlankText(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar ch) { return ch.unicode() <= 0x20; });
}

} // namespace

IntSpinEdit::IntSpinEdit(QWidget* parent) : QLineEdit(parent) {
    InstallFontSubstitutes();
    setFrame(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    setTextMargins(0, 0, SpinButtons::ButtonWidth, 0);

    // The test of focused_ lets leave() run once per entry, whichever of this callback and
    // focusOutEvent comes first.
    entry_ = new FieldEntry(this, [this] {
        if (focused_) {
            leave();
        }
    });
    buttons_ = new SpinButtons(this);
    buttons_->OnPress = [this] {
        if (!hasFocus()) {
            setFocus(Qt::MouseFocusReason);
        }
    };
    buttons_->OnStep = [this](int direction) { stepBy(direction); };

    // Written before textChanged is connected, so the initial text raises no change.
    QLineEdit::setText(QString::fromStdString(numtext::FormatInteger(minValue_)));
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (OnChange) {
            OnChange(this);
        }
    });
    applyColours();
}

IntSpinEdit::~IntSpinEdit() = default;

// The result is not brought into the range: with 0..10 and "25" typed it returns 25, which is how
// leave() notices that a correction is due.
int IntSpinEdit::value() const {
    const QString text = this->text();
    if (IsBlankText(text)) {
        return 0;
    }
    return numtext::ParseInteger(text.toStdString()).value_or(minValue_);
}

void IntSpinEdit::setValue(int value) {
    // The inner max keeps the bounds ordered, as std::clamp requires: with a range of 5..3 each
    // value becomes 5.
    const int kept = std::clamp(value, minValue_, std::max(minValue_, maxValue_));
    const QString text = QString::fromStdString(numtext::FormatInteger(kept));
    // Writing an equal text again would still move the caret to the end and clear the undo
    // history.
    if (text != this->text()) {
        setText(text);
    }
}

// The text is left as it is; a number now outside the range is corrected by the next setValue() or
// on leaving.
void IntSpinEdit::setRange(int minValue, int maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
}

void IntSpinEdit::setColor(const QColor& color) {
    color_ = color;
    applyColours();
}

void IntSpinEdit::setFontColor(const QColor& color) {
    fontColor_ = color;
    applyColours();
}

void IntSpinEdit::stepBy(int steps) {
    // Widened before the multiplication, so a large step times a large increment cannot overflow
    // int.
    addToValue(static_cast<long long>(steps) * increment_);
}

void IntSpinEdit::addToValue(long long amount) {
    // Widened, so that a step from a typed number far out of range cannot overflow.
    const long long stepped = value() + amount;
    // Clamped while still wide, so the cast loses nothing. With 0..10, Up on a typed 25 gives 26
    // and then 10; on a blank text it gives 0 + 1 = 1.
    setValue(static_cast<int>(std::clamp<long long>(stepped, minValue_, maxValue_)));
}

void IntSpinEdit::applyColours() {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, color_);
    palette.setColor(QPalette::Window, color_);
    palette.setColor(QPalette::Text, fontColor_);
    setPalette(palette);
    update();
}

void IntSpinEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Gaining the focus leaves the text unselected, with the caret at its end.
    deselect();
    // After a focus loss that kept the entry, fontColor_ is still the focus colour; remembering it
    // again would lose the real one for good.
    if (focused_) {
        return;
    }
    focused_ = true;
    rememberedFontColor_ = fontColor_;
    fontColor_ = focusText;
    applyColours();
}

void IntSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // When the entry is kept, focused_ and the focus colours stay as they are until a real leave.
    if (focused_ && !entry_->keepsEntry(event)) {
        leave();
    }
}

void IntSpinEdit::leave() {
    focused_ = false;
    fontColor_ = rememberedFontColor_;
    applyColours();
    // A typed number out of range goes to the nearest bound.
    const int typed = value();
    // With 0..10, "25" becomes "10". A blank text reads as 0, so it stays blank there but turns
    // into "1" with a minimum of 1. A text that is not a number reads as the minimum, hence in
    // range, and is not rewritten.
    if (typed < minValue_ || typed > maxValue_) {
        setValue(typed);
    }
}

void IntSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        stepBy(1);
        return;
    case Qt::Key_Down:
        stepBy(-1);
        return;
    case Qt::Key_PageUp:
        addToValue(pageIncrement_);
        return;
    case Qt::Key_PageDown:
        addToValue(-static_cast<long long>(pageIncrement_));
        return;
    default:
        break;
    }
    const auto typed = event->text().toUcs4();
    // Backspace, Enter and Delete carry control characters or no text, so they skip the filter and
    // reach QLineEdit. Digits are not checked against the range here, only on leaving.
    if (typed.size() == 1 && typed.front() >= 0x20 && typed.front() != 0x7f) {
        const char32_t ch = typed.front();
        switch (CharacterKind(event->modifiers())) {
        case KeyKind::Command:
            break;
        case KeyKind::MenuLetter:
            // A menu letter that no menu took: refused.
            WarningBeep();
            return;
        case KeyKind::Typed:
            if (ch == U'-' || ch == U'+') {
                return; // unsigned: swallowed without a sound
            }
            if (ch < U'0' || ch > U'9') {
                WarningBeep();
                return;
            }
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void IntSpinEdit::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Ignoring the event lets the parent have it, so a scrolling area around an unfocused field
    // still scrolls.
    if (!hasFocus() || delta == 0) {
        event->ignore();
        return;
    }
    if (const int notches = wheel_.add(delta); notches != 0) {
        stepBy(notches);
    }
    event->accept();
}

void IntSpinEdit::paintEvent(QPaintEvent* event) {
    // The bottom line and the focus frame are black on black: nothing to draw beyond the text.
    QLineEdit::paintEvent(event);
}

void IntSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // Fills the strip on the right that the constructor's text margin keeps free of text.
    buttons_->setGeometry(width() - SpinButtons::ButtonWidth, 0, SpinButtons::ButtonWidth,
                          height());
}

} // namespace platform
