// SPDX-License-Identifier: MIT
// Stands for the whole-number spin field used for the number of decimals: a flat line edit with
// two spin buttons, a range it keeps on writes and on leaving, and a change handler.
#pragma once

#include "platform/controls/SpinLineEdit.h"

namespace platform {

class IntSpinEdit : public SpinLineEdit {
    Q_OBJECT

public:
    explicit IntSpinEdit(QWidget* parent = nullptr);

    // Read: 0 for an empty or blank text, the integer ParseInteger reads, else MinValue.
    // Write: brought into MinValue..MaxValue, then written as decimal digits (FormatInteger).
    int value() const;
    void setValue(int value);

    int minValue() const { return minValue_; }
    int maxValue() const { return maxValue_; }
    void setRange(int minValue, int maxValue);

    // Step of the buttons, Up/Down and the wheel; Page Up/Down step by pageIncrement.
    int increment() const { return increment_; }
    void setIncrement(int increment) { increment_ = increment; }
    int pageIncrement() const { return pageIncrement_; }
    void setPageIncrement(int increment) { pageIncrement_ = increment; }

    // Adds steps × increment, kept within the range (the spin buttons' action).
    void stepBy(int steps);

    // The range and the increment; a number set is rounded and brought into the range.
    QVariant currentValue() const override { return value(); }
    void setCurrentValue(double value) override;
    QVariant minimumValue() const override { return minValue(); }
    QVariant maximumValue() const override { return maxValue(); }
    QVariant stepSize() const override { return increment(); }

protected:
    void spin(int steps) override;
    void spinPage(int direction) override;
    // Digits only; '-' and '+' are swallowed without a sound, anything else is refused.
    bool filterCharacter(char32_t typed) override;
    // A paste follows the same rule as typing: digits only, blanks around them dropped; anything
    // else, a sign included, is refused whole and the text stays.
    void pasteText(const QString& text) override;
    // The text turns yellow while entered; the background stays.
    void enter() override;
    // Back to the text colour of before the focus; a typed number out of range to its bound.
    void leave() override;

    void focusInEvent(QFocusEvent* event) override;

private:
    void addToValue(long long amount);

    int minValue_ = 0;
    int maxValue_ = 10;
    int increment_ = 1;
    int pageIncrement_ = 10;
};

} // namespace platform
