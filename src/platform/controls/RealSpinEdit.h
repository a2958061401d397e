// SPDX-License-Identifier: MIT
// Stands for the real-number spin field with a caption label above it: a flat line edit with two
// spin buttons, a key filter that keeps the text a number, focus colours and a detachable handler.
#pragma once

#include "engine/numtext.h"
#include "platform/controls/SpinLineEdit.h"

#include <QPointer>

class QLabel;

namespace platform {

class RealSpinEdit : public SpinLineEdit {
    Q_OBJECT

public:
    // The caption label is created in `parent`, centred over the field, 8 px above its top.
    // The field starts with 0 written in `format`.
    explicit RealSpinEdit(QWidget* parent = nullptr, const numtext::NumberFormat& format = {});

    // Writes a text that differs from the current one (textChanged is raised before it returns);
    // the same text is left alone, with its caret and selection, and raises nothing.
    void writeText(const QString& text);

    // The regional format the field writes, reads and filters keys with. Setting it converts no
    // text already written.
    const numtext::NumberFormat& numberFormat() const { return format_; }
    void setNumberFormat(const numtext::NumberFormat& format) { format_ = format; }

    // The number the text spells: 0 for a text that is empty once trimmed, MinValue (0) for a text
    // that is not a number. Writing formats at Precision and writes the text.
    double floatValue() const;
    void setFloatValue(double value);

    // Decimals used whenever a number is written: FormatFixed from 1 up, FormatGeneral at 0.
    // Setting it re-formats the field (read the number, write it back).
    int precision() const { return precision_; }
    void setPrecision(int precision);

    // The caption above the field and its colour.
    QString labelCaption() const;
    void setLabelCaption(const QString& caption);
    QColor labelColor() const;
    void setLabelColor(const QColor& color);
    QLabel* captionLabel() const;

    // Step used by the spin buttons, Up/Down, Page Up/Down and the wheel.
    double increment() const { return increment_; }
    void setIncrement(double increment) { increment_ = increment; }

    // Adds steps × increment to the number and writes it back (the spin buttons' action).
    void stepBy(double steps);

    // What the field draws while it does not have the focus: a text too wide for the text area is
    // drawn smaller, right-aligned, down to MinimumPixelSize(); at that size, its beginning and
    // "…". A text that fits is drawn as the line edit draws it. The field's text stays whole; it is
    // the tooltip while it is not drawn whole at the font's own size.
    QString shownText() const { return fitted().text; }
    int shownPixelSize() const { return fitted().pixelSize; }
    int minimumPixelSize() const;
    // Pixels kept free between the field's left edge and the first glyph of a text that does not
    // fit: the 1-px frame column and 3 more.
    static constexpr int FittedLeftGap = 4;

    // Any double, stepped by the increment.
    QVariant currentValue() const override { return floatValue(); }
    void setCurrentValue(double value) override { setFloatValue(value); }
    QVariant minimumValue() const override;
    QVariant maximumValue() const override;
    QVariant stepSize() const override { return increment(); }

signals:
    // The field receives the input focus, also when it was the source already; raised before it
    // shows its focus colours.
    void entered();

protected:
    void spin(int steps) override;
    bool filterCharacter(char32_t typed) override;
    // A number in the regional format, its digits grouped or not, is taken without its grouping,
    // when the field's text stays a number; anything else is refused whole, as a refused key is.
    void pasteText(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enter() override;
    void leave() override;

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct ShownText {
        QString text;
        int pixelSize = 0;
        bool fits = true; // drawn by the line edit, at the font's size
        // What it was worked out from: the field's text, its line's width and its font.
        QString source;
        int lineWidth = -1;
        QFont font;
    };

    void placeCaption();
    void toggleMinus();
    // The line edit's own line rectangle, where it lays out the text.
    QRect lineRect() const;
    // What is drawn of the current text, worked out again only when the text, the field's width or
    // its font changed since (each font size tried loads a font of its own). The program writes
    // the text with the change signal blocked, so this is asked for when it is needed: to paint,
    // to show the tooltip, by the accessors.
    const ShownText& fitted() const;
    // The tooltip made to match what is drawn.
    void fitToolTip();
    void paintFitted(QPainter& painter);

    // The label lives in the field's parent, which owns it; it goes when the field goes and
    // follows it when it moves, is resized or changes parent.
    QPointer<QLabel> caption_;
    mutable ShownText shown_;
    numtext::NumberFormat format_;
    int precision_ = 4;
    double increment_ = 1.0;
};

} // namespace platform
