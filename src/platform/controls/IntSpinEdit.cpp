// SPDX-License-Identifier: MIT
// Stands for the whole-number spin field used for the number of decimals.
#include "platform/controls/IntSpinEdit.h"

#include "engine/numtext.h"
#include "platform/controls/Look.h"

#include <algorithm>
#include <cmath>

namespace platform {

// The bottom line and the focus frame are black on black: no ring is kept for them, nothing is
// drawn beyond the text.
IntSpinEdit::IntSpinEdit(QWidget* parent) : SpinLineEdit(parent, 0, clSilver) {
    setFont(ToQFont(uLook::WindowFont));

    QLineEdit::setText(QString::fromStdString(numtext::FormatInteger(minValue_)));
}

int IntSpinEdit::value() const {
    if (isTextBlank()) {
        return 0;
    }
    return numtext::ParseInteger(text().toStdString()).value_or(minValue_);
}

void IntSpinEdit::setValue(int value) {
    const int kept = std::clamp(value, minValue_, std::max(minValue_, maxValue_));
    const QString text = QString::fromStdString(numtext::FormatInteger(kept));
    if (text != this->text()) {
        setText(text);
    }
}

void IntSpinEdit::setRange(int minValue, int maxValue) {
    minValue_ = minValue;
    maxValue_ = maxValue;
}

void IntSpinEdit::setCurrentValue(double value) {
    setValue(int(std::clamp(std::round(value), double(minValue()), double(maxValue()))));
}

void IntSpinEdit::stepBy(int steps) {
    addToValue(static_cast<long long>(steps) * increment_);
}

void IntSpinEdit::addToValue(long long amount) {
    // Widened, so that a step from a typed number far out of range cannot overflow.
    const long long stepped = value() + amount;
    setValue(static_cast<int>(std::clamp<long long>(stepped, minValue_, maxValue_)));
}

void IntSpinEdit::spin(int steps) {
    stepBy(steps);
}

void IntSpinEdit::spinPage(int direction) {
    addToValue(static_cast<long long>(direction) * pageIncrement_);
}

void IntSpinEdit::focusInEvent(QFocusEvent* event) {
    SpinLineEdit::focusInEvent(event);
    // Gaining the focus leaves the text unselected, with the caret at its end.
    deselect();
}

void IntSpinEdit::enter() {
    showFocusColours();
}

void IntSpinEdit::leave() {
    showNormalColours();
    // A typed number out of range goes to the nearest bound.
    const int typed = value();
    if (typed < minValue_ || typed > maxValue_) {
        setValue(typed);
    }
}

bool IntSpinEdit::filterCharacter(char32_t typed) {
    if (typed == U'-' || typed == U'+') {
        return true; // unsigned: swallowed without a sound
    }
    if (typed < U'0' || typed > U'9') {
        refuseKey();
        return true;
    }
    return false;
}

void IntSpinEdit::pasteText(const QString& text) {
    // Only the ASCII digits a key could type: no sign, no separator, no other script's digits.
    // A sign is refused here where its key is swallowed: dropping it from a paste would change
    // the number without a word ("-3" taken as 3).
    const QString digits = text.trimmed();
    const bool onlyDigits = !digits.isEmpty() && std::ranges::all_of(digits, [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    if (!onlyDigits) {
        refuseKey();
        return;
    }
    insert(digits);
}

} // namespace platform
