// SPDX-License-Identifier: MIT
// Stands for the real-number spin field with a caption label above it: a flat line edit with two
// spin buttons, a key filter that keeps the text a number, focus colours and a detachable handler.
#pragma once

#include "SpinLineEdit.h"

#include <QPointer>

class QLabel;

namespace platform {

class RealSpinEdit : public SpinLineEdit {
    Q_OBJECT

public:
    // The caption label is created in `parent`, centred over the field, 8 px above its top.
    explicit RealSpinEdit(QWidget* parent = nullptr);
    ~RealSpinEdit() override;

    // Writing a text that differs from the current one runs OnChange before returning (when a
    // handler is attached); writing the same text runs nothing. QLineEdit::setText is hidden.
    void setText(const QString& text);

    // The number the text spells: 0 for a text that is empty once trimmed, MinValue (0) for a text
    // that is not a number. Writing formats at Precision and writes the text.
    double floatValue() const;
    void setFloatValue(double value);

    // Decimals used whenever a number is written: FormatFixed from 1 up, FormatGeneral at 0.
    // Setting it re-formats the field (read the number, write it back).
    int precision() const { return precision_; }
    void setPrecision(int precision);

    // The source mark (1 on the source field), a plain property.
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The caption above the field and its colour.
    QString labelCaption() const;
    void setLabelCaption(const QString& caption);
    QColor labelColor() const;
    void setLabelColor(const QColor& color);
    QLabel* captionLabel() const;

    // Step used by the spin buttons, Up/Down, Page Up/Down and the wheel.
    double increment() const { return increment_; }
    void setIncrement(double increment) { increment_ = increment; }

    // The field receives the input focus (before it shows its focus colours). OnChange, every
    // change of the text, comes with every spin field.
    Handler OnEnter;

    // Adds steps × increment to the number and writes it back (the spin buttons' action).
    void stepBy(double steps);

protected:
    void spin(int steps) override;
    bool filterCharacter(char32_t typed) override;
    void enter() override;
    void leave() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeCaption();
    void toggleMinus();

    // The label lives in the field's parent; it goes with the field.
    QPointer<QLabel> caption_;
    int precision_ = 4;
    int tag_ = 0;
    double increment_ = 1.0;
};

} // namespace platform
