// SPDX-License-Identifier: MIT
// Stands for the real-number spin field with a caption label above it.
#include "RealSpinEdit.h"

#include "FieldEntry.h"
#include "FontSubstitutes.h"
#include "SpinButtons.h"
#include "TypedKey.h"
#include "WarningBeep.h"
#include "numtext.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

namespace platform {

namespace {

const QColor focusBackground(0, 0, 255);
const QColor focusText(255, 255, 0);
const QColor normalBackground(0, 0, 0);
const QColor lineColour(0, 0, 255);

// The number text's value fields' minimum, read for a text that is not a number.
constexpr double minValue = 0.0;

QString FromChar(char32_t ch) {
    return QString::fromUcs4(&ch, 1);
}

// Leading and trailing blanks and control characters count for nothing when the field is read.
bool IsBlankText(const QString& text) {
    for (const QChar ch : text) {
        if (ch.unicode() > 0x20) {
            return false;
        }
    }
    return true;
}

} // namespace

RealSpinEdit::RealSpinEdit(QWidget* parent) : QLineEdit(parent) {
    InstallFontSubstitutes();
    setFrame(false);
    setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont field(QStringLiteral("Courier New"));
    field.setPixelSize(27);
    field.setBold(true);
    setFont(field);
    // The text area ends left of the spin buttons and above the bottom line.
    setTextMargins(1, 1, SpinButtons::ButtonWidth + 1, 1);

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

    caption_ = new QLabel(parent);
    QFont captionFont(QStringLiteral("MS Sans Serif"));
    captionFont.setPixelSize(11);
    captionFont.setBold(true);
    caption_->setFont(captionFont);
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setLabelColor(QColor(192, 192, 192));
    if (parent && parent->isVisible()) {
        caption_->show();
    }

    QLineEdit::setText(QString::fromStdString(numtext::FormatFixed(0.0, precision_)));
    connect(this, &QLineEdit::textChanged, this, &RealSpinEdit::raiseChange);
    applyColours();
}

RealSpinEdit::~RealSpinEdit() {
    delete caption_.data();
}

void RealSpinEdit::setText(const QString& text) {
    if (text != QLineEdit::text()) {
        QLineEdit::setText(text);
    }
}

double RealSpinEdit::floatValue() const {
    const QString text = QLineEdit::text();
    if (IsBlankText(text)) {
        return 0.0;
    }
    return numtext::ParseReal(text.toStdString(), numtext::CurrentNumberFormat())
        .value_or(minValue);
}

void RealSpinEdit::setFloatValue(double value) {
    const numtext::NumberFormat& format = numtext::CurrentNumberFormat();
    const std::string text = precision_ >= 1 ? numtext::FormatFixed(value, precision_, format)
                                             : numtext::FormatGeneral(value, format);
    setText(QString::fromStdString(text));
}

void RealSpinEdit::setPrecision(int precision) {
    precision_ = precision;
    setFloatValue(floatValue());
}

void RealSpinEdit::setColor(const QColor& color) {
    color_ = color;
    applyColours();
}

void RealSpinEdit::setFontColor(const QColor& color) {
    fontColor_ = color;
    applyColours();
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

void RealSpinEdit::stepBy(double steps) {
    setFloatValue(floatValue() + steps * increment_);
}

void RealSpinEdit::raiseChange() {
    if (OnChange) {
        OnChange(this);
    }
}

void RealSpinEdit::applyColours() {
    QPalette palette = this->palette();
    for (const auto role : {QPalette::Base, QPalette::Window}) {
        palette.setColor(role, color_);
    }
    palette.setColor(QPalette::Text, fontColor_);
    setPalette(palette);
    update();
}

void RealSpinEdit::placeCaption() {
    if (!caption_) {
        return;
    }
    caption_->adjustSize();
    const QSize size = caption_->size();
    caption_->move(x() + (width() - size.width()) / 2, y() - 8 - size.height());
}

void RealSpinEdit::enter() {
    focused_ = true;
    if (OnEnter) {
        OnEnter(this);
    }
    // The handler may have moved the focus on; then the field has been left already.
    if (!focused_) {
        return;
    }
    rememberedFontColor_ = fontColor_;
    color_ = focusBackground;
    fontColor_ = focusText;
    applyColours();
    selectAll();
}

void RealSpinEdit::leave() {
    focused_ = false;
    color_ = normalBackground;
    fontColor_ = rememberedFontColor_;
    applyColours();
    if (!QLineEdit::text().isEmpty()) {
        setFloatValue(floatValue());
    }
}

void RealSpinEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // Coming back to the window gives the focus back to the field that kept it: no new entry.
    if (!focused_) {
        enter();
    }
}

void RealSpinEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Another window, a popup menu or the menu bar taking the focus for a while does not leave
    // the field.
    if (focused_ && !entry_->keepsEntry(event)) {
        leave();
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
    const numtext::NumberFormat& format = numtext::CurrentNumberFormat();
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
    WarningBeep();
    return true;
}

void RealSpinEdit::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        stepBy(1);
        return;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        stepBy(-1);
        return;
    default:
        break;
    }
    const auto typed = event->text().toUcs4();
    if (typed.size() == 1 && typed.front() >= 0x20 && typed.front() != 0x7f) {
        switch (CharacterKind(event->modifiers())) {
        case KeyKind::Command:
            break;
        case KeyKind::MenuLetter:
            // No menu took the letter (the menus' own come as shortcuts, before the key reaches
            // the field): it is refused like any other stray character.
            WarningBeep();
            return;
        case KeyKind::Typed:
            if (filterCharacter(typed.front())) {
                return;
            }
            break;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void RealSpinEdit::wheelEvent(QWheelEvent* event) {
    // The wheel works on the field that has the focus, as the keyboard does.
    const int delta = event->angleDelta().y();
    if (!hasFocus() || delta == 0) {
        event->ignore();
        return;
    }
    if (const int notches = wheel_.add(delta); notches != 0) {
        stepBy(notches);
    }
    event->accept();
}

void RealSpinEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    painter.setPen(lineColour);
    const int textRight = width() - SpinButtons::ButtonWidth - 2;
    painter.drawLine(0, height() - 1, textRight, height() - 1);
    if (focused_) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void RealSpinEdit::resizeEvent(QResizeEvent* event) {
    QLineEdit::resizeEvent(event);
    // Inside the 1-px ring where the focus frame is drawn.
    buttons_->setGeometry(width() - SpinButtons::ButtonWidth - 1, 1, SpinButtons::ButtonWidth,
                          height() - 2);
    placeCaption();
}

void RealSpinEdit::moveEvent(QMoveEvent* event) {
    QLineEdit::moveEvent(event);
    placeCaption();
}

void RealSpinEdit::changeEvent(QEvent* event) {
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::ParentChange && caption_) {
        caption_->setParent(parentWidget());
        caption_->show();
        placeCaption();
    }
}

} // namespace platform
