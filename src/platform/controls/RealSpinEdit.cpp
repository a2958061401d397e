// SPDX-License-Identifier: MIT
// Stands for the real-number spin field with a caption label above it.
#include "platform/controls/RealSpinEdit.h"

#include "core/uFieldNumber.h"
#include "platform/controls/Look.h"
#include "platform/controls/TypedKey.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cmath>
#include <utility>

#include <limits>
#include <optional>
#include <string>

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

void RealSpinEdit::pasteText(const QString& text) {
    // Copied from a document, a number often comes with blanks or a line's end around it, and
    // with its digits grouped, as the regional format writes them ("1 234,5" in French). Anything
    // else would read as 0 and be converted without an error: it is refused, the text unchanged.
    const std::optional<std::string> number =
        numtext::WithoutGrouping(text.trimmed().toStdString(), format_);
    if (number) {
        const QString pasted = QString::fromStdString(*number);
        QString result = QLineEdit::text();
        const bool selected = hasSelectedText();
        result.replace(selected ? selectionStart() : cursorPosition(),
                       selected ? selectedText().size() : 0, pasted);
        if (numtext::ParseReal(result.toStdString(), format_)) {
            insert(pasted);
            return;
        }
    }
    refuseKey();
}

// The keypad's decimal key types the regional decimal separator, whichever character the keyboard
// map gives it ("." on most, "," on some): it is the one key a number is typed with on the keypad,
// and under a comma locale its "." would be refused. The main keyboard's "." keeps its meaning.
void RealSpinEdit::keyPressEvent(QKeyEvent* event) {
    const bool decimalKey = event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma;
    if (decimalKey && event->modifiers().testFlag(Qt::KeypadModifier) &&
        CharacterKind(event->modifiers()) == KeyKind::Typed) {
        filterCharacter(format_.DecimalSeparator);
        return;
    }
    SpinLineEdit::keyPressEvent(event);
}

int RealSpinEdit::minimumPixelSize() const {
    // Three fifths of the value font: 27 px gives 16.
    return std::max(1, font().pixelSize() * 3 / 5);
}

// QLineEdit's own geometry: the contents rectangle less the text margins, less its 2-px
// horizontal margin on each side.
QRect RealSpinEdit::lineRect() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);
}

const RealSpinEdit::ShownText& RealSpinEdit::fitted() const {
    const QString text = QLineEdit::text();
    const QRect line = lineRect();
    const QFont ownFont = font();
    if (text == shown_.source && line.width() == shown_.lineWidth && ownFont == shown_.font) {
        return shown_;
    }
    // The line edit's own test, so that a text it would draw whole is left to it, to the pixel.
    const QFontMetricsF ownMetrics(ownFont);
    const int widthUsed = qRound(ownMetrics.horizontalAdvance(text)) + 1 +
                          std::max(0, qRound(-ownMetrics.minLeftBearing())) +
                          std::max(0, qRound(-ownMetrics.minRightBearing()));
    ShownText shown{text, ownFont.pixelSize(), widthUsed <= line.width(),
                    text, line.width(),        ownFont};
    if (!shown.fits) {
        // Right-aligned where the line edit ends the text; the first glyph no nearer the left
        // edge than FittedLeftGap.
        const qreal room = line.right() + 1 - FittedLeftGap;
        QFont smaller = ownFont;
        for (shown.pixelSize = ownFont.pixelSize() - 1; shown.pixelSize > minimumPixelSize();
             --shown.pixelSize) {
            smaller.setPixelSize(shown.pixelSize);
            if (QFontMetricsF(smaller).horizontalAdvance(text) <= room) {
                break;
            }
        }
        smaller.setPixelSize(shown.pixelSize);
        const QFontMetricsF metrics(smaller);
        if (metrics.horizontalAdvance(text) > room) {
            // The least significant digits go, and the cut shows.
            shown.text = metrics.elidedText(text, Qt::ElideRight, room);
        }
    }
    shown_ = std::move(shown);
    return shown_;
}

void RealSpinEdit::fitToolTip() {
    const ShownText& shown = fitted();
    const QString tip = shown.fits ? QString() : shown.source;
    if (toolTip() != tip) {
        setToolTip(tip);
    }
}

void RealSpinEdit::paintFitted(QPainter& painter) {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const ShownText& shown = fitted();
    QFont smaller = font();
    smaller.setPixelSize(shown.pixelSize);
    const QFontMetricsF metrics(smaller);
    const QRect line = lineRect();
    const qreal width = metrics.horizontalAdvance(shown.text);
    // Centred on the height as the line edit centres its own text.
    const qreal top = line.y() + std::floor((line.height() - metrics.height() + 1) / 2);
    painter.save();
    painter.setFont(smaller);
    painter.setPen(palette().color(QPalette::Text));
    painter.setClipRect(line.adjusted(-2, 0, 2, 0));
    painter.drawText(QPointF(line.right() + 1 - width, top + metrics.ascent()), shown.text);
    painter.restore();
}

void RealSpinEdit::paintEvent(QPaintEvent* event) {
    fitToolTip();
    const bool lineEditDraws = fitted().fits || hasFocus();
    if (lineEditDraws) {
        QLineEdit::paintEvent(event);
    }
    QPainter painter(this);
    if (!lineEditDraws) {
        paintFitted(painter);
    }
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

bool RealSpinEdit::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        fitToolTip();
    }
    return SpinLineEdit::event(event);
}

void RealSpinEdit::focusInEvent(QFocusEvent* event) {
    SpinLineEdit::focusInEvent(event);
    update();
}

void RealSpinEdit::focusOutEvent(QFocusEvent* event) {
    SpinLineEdit::focusOutEvent(event);
    update();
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
