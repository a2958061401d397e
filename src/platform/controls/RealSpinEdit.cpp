// SPDX-License-Identifier: MIT
// Stands for the real-number spin field with a caption label above it.
#include "platform/controls/RealSpinEdit.h"

#include "core/uFieldNumber.h"
#include "platform/controls/Look.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>

#include <limits>

namespace platform {

namespace {

QString FromChar(char32_t ch) {
    return QString::fromUcs4(&ch, 1);
}

} // namespace

// The 1-px ring around the text area and the spin buttons is where the focus frame is drawn.
RealSpinEdit::RealSpinEdit(QWidget* parent, const numtext::NumberFormat& format)
    : SpinLineEdit(parent, 1, clAqua), format_(format) {
    setFont(ToQFont(uLook::ValueFont));

    // The caption lies outside the field's rectangle, where no child of the field could draw, so
    // it is a sibling: the parent owns it and deletes it with the window, and a field destroyed on
    // its own takes its caption with it (hidden at once, deleted once control returns to the
    // event loop).
    caption_ = new QLabel(parent);
    connect(this, &QObject::destroyed, caption_, &QWidget::hide);
    connect(this, &QObject::destroyed, caption_, &QObject::deleteLater);
    caption_->setFont(ToQFont(uLook::CaptionFont));
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelColor(clSilver);
    if (parent && parent->isVisible()) {
        caption_->show();
    }

    QLineEdit::setText(
        QString::fromStdString(uFieldNumber::FormatFieldNumber(0.0, precision_, format_)));
}

void RealSpinEdit::writeText(const QString& text) {
    if (text != QLineEdit::text()) {
        QLineEdit::setText(text);
    }
}

double RealSpinEdit::floatValue() const {
    return uFieldNumber::ReadFieldNumber(QLineEdit::text().toStdString(), format_);
}

void RealSpinEdit::setFloatValue(double value) {
    writeText(QString::fromStdString(uFieldNumber::FormatFieldNumber(value, precision_, format_)));
}

void RealSpinEdit::setPrecision(int precision) {
    precision_ = precision;
    setFloatValue(floatValue());
}

QLabel* RealSpinEdit::captionLabel() const {
    return caption_.data();
}

QString RealSpinEdit::labelCaption() const {
    return caption_ ? caption_->text() : QString();
}

void RealSpinEdit::setLabelCaption(const QString& caption) {
    if (caption_) {
        caption_->setText(caption);
        placeCaption();
    }
}

QColor RealSpinEdit::labelColor() const {
    return caption_ ? caption_->palette().color(QPalette::WindowText) : QColor();
}

void RealSpinEdit::setLabelColor(const QColor& color) {
    if (caption_) {
        QPalette palette = caption_->palette();
        palette.setColor(QPalette::WindowText, color);
        caption_->setPalette(palette);
    }
}

QVariant RealSpinEdit::minimumValue() const {
    return std::numeric_limits<double>::lowest();
}

QVariant RealSpinEdit::maximumValue() const {
    return std::numeric_limits<double>::max();
}

void RealSpinEdit::stepBy(double steps) {
    setFloatValue(floatValue() + steps * increment_);
}

void RealSpinEdit::spin(int steps) {
    stepBy(steps);
}

// The caption is sized to its text and centred in whole pixels, the odd pixel to the right. A label
// as wide as the field centred by its own alignment would centre the text's fractional width and
// land one pixel off for most captions; a layout cannot hold it either, as the window places its
// controls by coordinates. So the field places it whenever it moves, is resized or changes parent.
void RealSpinEdit::placeCaption() {
    if (!caption_) {
        return;
    }
    caption_->adjustSize();
    const QSize size = caption_->size();
    caption_->move(x() + (width() - size.width()) / 2, y() - 8 - size.height());
}

void RealSpinEdit::enter() {
    emit entered();
    // The handler may have moved the focus on; then the field has been left already.
    if (!isEntered()) {
        return;
    }
    showFocusColours(clBlue);
    selectAll();
}

void RealSpinEdit::leave() {
    showNormalColours(clBlack);
    if (!QLineEdit::text().isEmpty()) {
        setFloatValue(floatValue());
    }
}

void RealSpinEdit::toggleMinus() {
    const QString text = QLineEdit::text();
    const int caret = cursorPosition();
    if (text.startsWith(u'-')) {
        QLineEdit::setText(text.mid(1));
        setCursorPosition(std::max(caret - 1, 0));
    } else {
        QLineEdit::setText(u'-' + text);
        setCursorPosition(caret + 1);
    }
}

bool RealSpinEdit::filterCharacter(char32_t typed) {
    const numtext::NumberFormat& format = format_;
    const QString text = QLineEdit::text();
    const bool allSelected = !text.isEmpty() && selectedText() == text;

    if (typed >= U'0' && typed <= U'9') {
        // No more decimals than Precision after the separator, when typing there.
        const auto separator = text.indexOf(FromChar(format.DecimalSeparator));
        if (precision_ > 0 && !hasSelectedText() && separator >= 0 &&
            cursorPosition() > separator && text.size() - separator - 1 >= precision_) {
            return true;
        }
        return false;
    }
    // A grouping character typed means the decimal separator; where it is also the date or time
    // separator, the decimal meaning wins, so a number can always be typed.
    if (typed == format.DecimalSeparator || typed == format.ThousandSeparator) {
        const bool hasSeparator = text.contains(FromChar(format.DecimalSeparator));
        if ((hasSeparator || precision_ == 0) && !allSelected) {
            return true;
        }
        insert(FromChar(format.DecimalSeparator));
        return true;
    }
    if (typed == format.DateSeparator || typed == format.TimeSeparator) {
        return true;
    }
    if (typed == U'-') {
        toggleMinus();
        return true;
    }
    if (typed == U'+') {
        return true;
    }
    refuseKey();
    return true;
}

void RealSpinEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(clBlue);
    const int textRight = width() - SpinButtons::ButtonWidth - 2;
    painter.drawLine(0, height() - 1, textRight, height() - 1);
    if (isEntered()) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void RealSpinEdit::resizeEvent(QResizeEvent* event) {
    SpinLineEdit::resizeEvent(event);
    placeCaption();
}

void RealSpinEdit::moveEvent(QMoveEvent* event) {
    SpinLineEdit::moveEvent(event);
    placeCaption();
}

void RealSpinEdit::changeEvent(QEvent* event) {
    SpinLineEdit::changeEvent(event);
    if (event->type() == QEvent::ParentChange && caption_) {
        // The new parent owns the caption; a field taken out of every window hides its caption
        // rather than letting it show as a window of its own.
        caption_->setParent(parentWidget());
        caption_->setVisible(parentWidget() != nullptr);
        placeCaption();
    }
}

} // namespace platform
