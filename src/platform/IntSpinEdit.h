// SPDX-License-Identifier: MIT
// Stands for the whole-number spin field used for the number of decimals: a flat line edit with
// two spin buttons, a range it keeps on writes and on leaving, and a change handler.
#pragma once

#include "SpinButtons.h"

#include <QColor>
#include <QLineEdit>

#include <functional>

namespace platform {

class FieldEntry;

class IntSpinEdit : public QLineEdit {
    Q_OBJECT

public:
    using Handler = std::function<void(QObject* sender)>;

    explicit IntSpinEdit(QWidget* parent = nullptr);
    ~IntSpinEdit() override;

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

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor fontColor() const { return fontColor_; }
    void setFontColor(const QColor& color);

    // Every change of the text, by the user or by a write.
    Handler OnChange;

    // Adds steps × increment, kept within the range (the spin buttons' action).
    void stepBy(int steps);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyColours();
    void addToValue(long long amount);
    // Back to the text colour of before the focus; a typed number out of range to its bound.
    void leave();

    SpinButtons* buttons_ = nullptr;
    FieldEntry* entry_ = nullptr;
    WheelNotches wheel_;
    int minValue_ = 0;
    int maxValue_ = 10;
    int increment_ = 1;
    int pageIncrement_ = 10;
    QColor color_{0, 0, 0};
    QColor fontColor_{192, 192, 192};
    QColor rememberedFontColor_;
    bool focused_ = false;
};

} // namespace platform
