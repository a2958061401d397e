// SPDX-License-Identifier: MIT
// The spin fields as assistive tools see them. Qt's own line-edit interface would say "editable
// text"; these fields step a number with their buttons, keys and wheel, so they say "spin box",
// with the text, editable-text and value interfaces that Qt's spin boxes offer. The text part
// works through QLineEdit's public functions.
#include "platform/controls/SpinFieldAccessibility.h"

#include "platform/controls/SpinLineEdit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QStyle>

#include <cmath>

namespace platform {

namespace {

// Answers assistive tools for a spin field by passing their requests on to the widget, keeping no
// state of its own. A tool first asks interface_cast() for the text, editable-text or value part
// and then calls that part. Text offsets count characters from 0, and the end of a range is the
// position after its last character. Edits rebuild the whole text and write it back, while numbers
// go through the field's own value functions. Screen positions are worked out from font metrics
// and the field's alignment. The factory at the end creates this object, and only for a
// SpinLineEdit or a class derived from it, which the casts in field() depend on.
class AccessibleSpinField : public QAccessibleWidget,
                            public QAccessibleTextInterface,
                            public QAccessibleEditableTextInterface,
                            public QAccessibleValueInterface {
public:
    explicit AccessibleSpinField(SpinLineEdit* field)
        : QAccessibleWidget(field, QAccessible::SpinBox) {}

    // Each part is a separate base class with its own address, so the pointer must be cast to that
    // base before it becomes void*. Other requests go to the widget's interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        switch (type) {
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::EditableTextInterface:
            return static_cast<QAccessibleEditableTextInterface*>(this);
        case QAccessible::ValueInterface:
            return static_cast<QAccessibleValueInterface*>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    // The value is read out as the field spells it, in its own format, and not as a converted
    // number. The name and description come from the base class.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return field()->text();
        }
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !field()->isReadOnly();
        state.readOnly = field()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // Text.
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // A line edit has at most one selection, so only index 0 can hold one; any other index
        // gets the empty range 0 to 0.
        if (selectionIndex == 0 && field()->hasSelectedText()) {
            *startOffset = field()->selectionStart();
            *endOffset = field()->selectionEnd();
        }
    }
    int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
    // With room for one selection only, adding one replaces the one there is.
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) {
            field()->deselect();
        }
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex == 0) {
            // Tools give an end offset and QLineEdit wants a length: 2 to 5 becomes start 2,
            // length 3.
            field()->setSelection(startOffset, endOffset - startOffset);
        }
    }
    int cursorPosition() const override { return field()->cursorPosition(); }
    void setCursorPosition(int position) override { field()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override {
        // A reversed range must stop here: 3 to 2 would give mid() the length -1, which means the
        // rest of the text. A proper range 1 to 4 of "12.50" gives "2.5".
        if (startOffset > endOffset) {
            return {};
        }
        return field()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(field()->text().size()); }
    QRect characterRect(int offset) const override {
        const QString text = field()->displayText();
        // The position after the last character is a valid caret place but has no character, so it
        // gives an empty rectangle too.
        if (offset < 0 || offset >= text.size()) {
            return {};
        }
        const QFontMetrics metrics(field()->font());
        const QRect line = textLine(metrics);
        // The left edge is the width of the text before the character: with digits 7 px wide,
        // offset 2 starts 14 px into the line.
        const int left = line.x() + metrics.horizontalAdvance(text.left(offset));
        const QRect local(left, line.y(), metrics.horizontalAdvance(text.at(offset)),
                          line.height());
        return {field()->mapToGlobal(local.topLeft()), local.size()};
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QString text = field()->displayText();
        const QFontMetrics metrics(field()->font());
        const QRect line = textLine(metrics);
        const QPoint local = field()->mapFromGlobal(point);
        if (local.y() < line.top() || local.y() > line.bottom() || local.x() < line.left()) {
            return -1;
        }
        for (int offset = 0; offset < text.size(); ++offset) {
            // Finds the first character whose right edge lies beyond the point. With digits 7 px
            // wide, a point 15 px into the line fails against 7 and 14 and passes against 21, so
            // the offset is 2. Past the last character the loop ends and the answer is -1.
            if (local.x() < line.x() + metrics.horizontalAdvance(text.left(offset + 1))) {
                return offset;
            }
        }
        return -1;
    }
    void scrollToSubstring(int /*startIndex*/, int endIndex) override {
        // The line edit scrolls to keep its cursor in view, so moving the cursor brings the end of
        // the range into sight.
        field()->setCursorPosition(endIndex);
    }
    // One run without attributes of its own.
    QString attributes(int /*offset*/, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // Editable text: as QLineEdit's own interface does it, the whole text written again.
    void deleteText(int startOffset, int endOffset) override {
        replaceText(startOffset, endOffset, {});
    }
    // An insertion is the replacement of an empty range.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        QString whole = field()->text();
        // A range that does not lie within the text is refused whole, not trimmed, and the field
        // is left as it was.
        if (startOffset < 0 || startOffset > endOffset || endOffset > whole.size()) {
            return;
        }
        whole.replace(startOffset, endOffset - startOffset, text);
        field()->setText(whole);
        // setText() leaves the cursor at the end of the text, so it is put back after the new
        // part. Replacing 1 to 2 of "12.50" with "75" gives "175.50" and the cursor at 3.
        field()->setCursorPosition(startOffset + int(text.size()));
    }

    // Value.
    QVariant currentValue() const override { return field()->currentValue(); }
    // As a click on a spin button: the field takes the focus, which makes it the side converted
    // from, then takes the number.
    void setCurrentValue(const QVariant& value) override {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // A value that is not a number, is infinite or is NaN is dropped before the focus moves,
        // as is any value for a disabled or read-only field, so a refused request has no side
        // effect.
        if (!ok || !std::isfinite(number) || !field()->isEnabled() || field()->isReadOnly()) {
            return;
        }
        field()->takeFocus();
        field()->setCurrentValue(number);
    }
    QVariant maximumValue() const override { return field()->maximumValue(); }
    QVariant minimumValue() const override { return field()->minimumValue(); }
    QVariant minimumStepSize() const override { return field()->stepSize(); }

private:
    SpinLineEdit* field() const { return static_cast<SpinLineEdit*>(widget()); }

    // Where the text line is drawn: the contents inside the text margins and the line edit's own
    // 2 px by 1 px margin, the text placed there by the field's alignment.
    QRect textLine(const QFontMetrics& metrics) const {
        // For contents of 100 by 20 px without text margins this leaves 96 by 18 px, starting at
        // 2, 1.
        const QRect area =
            field()->contentsRect().marginsRemoved(field()->textMargins()).adjusted(2, 1, -2, -1);
        // Swaps left and right for a right-to-left layout and marks the result as absolute, so
        // alignedRect() does not swap it a second time.
        const Qt::Alignment alignment =
            QStyle::visualAlignment(field()->layoutDirection(), field()->alignment());
        const QSize size(metrics.horizontalAdvance(field()->displayText()), metrics.height());
        // In that 96 px area a right-aligned text 30 px wide starts at x 68 (2 + 96 - 30).
        return QStyle::alignedRect(field()->layoutDirection(), alignment, size, area);
    }
};

// Qt goes from the object's class up through its base classes. A RealSpinEdit gets null for its
// own name and matches at SpinLineEdit, before Qt reaches QLineEdit and its plain text interface.
QAccessibleInterface* SpinFieldAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::SpinLineEdit") && object->isWidgetType()) {
        return new AccessibleSpinField(static_cast<SpinLineEdit*>(object));
    }
    return nullptr;
}

} // namespace

void InstallSpinFieldAccessibility() {
    // Later calls do nothing. The first must come before a tool asks about a field, because Qt
    // keeps the interface it has once made for an object.
    static const bool installed = (QAccessible::installFactory(SpinFieldAccessibility), true);
    Q_UNUSED(installed);
}

} // namespace platform
