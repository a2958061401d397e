// SPDX-License-Identifier: MIT
// Stands for the arrow indicator.
#include "platform/controls/ArrowIndicator.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QImage>
#include <QImageReader>

#include <QPainter>
#include <QPolygonF>
#include <QTransform>
#include <iterator>

#include <numbers>

namespace platform {

namespace {

// The colours the glyphs are drawn in: green is the unlit fill, lime the lit one, white is left
// out.
constexpr QRgb glyphGreen = 0xff008000;
constexpr QRgb glyphLime = 0xff00ff00;
constexpr QRgb glyphWhite = 0xffffffff;

// Read as PNG outright: guessing the format would first load every image format plugin installed.
QImage ReadGlyph(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Each direction's glyph is read the first time an arrow points that way: the window starts with
// its arrows pointing right, and most runs never point them up or down.
const QImage& Glyph(ArrowIndicator::Direction direction) {
    static const QString paths[] = {
        QStringLiteral(":/arrows/arrow-left.png"),
        QStringLiteral(":/arrows/arrow-right.png"),
        QStringLiteral(":/arrows/arrow-up.png"),
        QStringLiteral(":/arrows/arrow-down.png"),
    };
    static QImage glyphs[std::size(paths)];
    QImage& glyph = glyphs[direction];
    if (glyph.isNull()) {
        glyph = ReadGlyph(paths[direction]);
    }
    return glyph;
}

// The right-pointing glyph as a shape, in the glyph's pixels (a 28 x 27 frame): a shaft 15 thick
// along the middle and a 45-degree head as high as the frame, its point on the right edge. `inset`
// pixels inside the outline it gives the black ring (1) and the fill (2).
QPolygonF RightArrow(double inset) {
    const double d = inset;
    const double diagonal = inset * std::numbers::sqrt2;
    return QPolygonF({{d, 6 + d},
                      {14 + d, 6 + d},
                      {14 + d, d + diagonal},
                      {27.5 - diagonal, 13.5},
                      {14 + d, 27 - d - diagonal},
                      {14 + d, 21 - d},
                      {d, 21 - d}});
}

// From the right-pointing glyph's pixels to those of `direction`, as the glyphs are turned.
QTransform Turn(ArrowIndicator::Direction direction) {
    switch (direction) {
    case ArrowIndicator::pdLeft:
        return {-1, 0, 0, 1, 28, 0};
    case ArrowIndicator::pdDown:
        return {0, 1, 1, 0, 0, 0};
    case ArrowIndicator::pdUp:
        return {0, -1, 1, 0, 0, 28};
    case ArrowIndicator::pdRight:
        break;
    }
    return {};
}

// The arrow as assistive tools see it: a picture whose name says where it points and whose
// description says its state, unless the window gives it words of its own.
class AccessibleArrow : public QAccessibleWidget {
public:
    explicit AccessibleArrow(ArrowIndicator* arrow)
        : QAccessibleWidget(arrow, QAccessible::Graphic) {}

    QString text(QAccessible::Text t) const override {
        const auto* arrow = static_cast<const ArrowIndicator*>(widget());
        switch (t) {
        case QAccessible::Name:
            return arrow->accessibleName().isEmpty() ? arrow->directionText()
                                                     : arrow->accessibleName();
        case QAccessible::Description:
            return arrow->accessibleDescription().isEmpty() ? arrow->stateText()
                                                            : arrow->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }
};

QAccessibleInterface* ArrowAccessibility(const QString& className, QObject* object) {
    if (className == QLatin1String("platform::ArrowIndicator") && object->isWidgetType()) {
        return new AccessibleArrow(static_cast<ArrowIndicator*>(object));
    }
    return nullptr;
}

// The text of a change for assistive tools: the arrow's own words unless its owner gave some.
void AnnounceChange(ArrowIndicator* arrow, bool direction) {
    if (direction ? arrow->accessibleName().isEmpty() : arrow->accessibleDescription().isEmpty()) {
        QAccessibleEvent event(arrow, direction ? QAccessible::NameChanged
                                                : QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

ArrowIndicator::ArrowIndicator(QWidget* parent) : QWidget(parent) {
    static const bool accessible = (QAccessible::installFactory(ArrowAccessibility), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArrowIndicator::setDirection(Direction direction) {
    if (direction_ != direction) {
        direction_ = direction;
        AnnounceChange(this, true);
    }
    update();
    emit changed();
}

void ArrowIndicator::setActive(bool active) {
    if (active_ != active) {
        active_ = active;
        AnnounceChange(this, false);
    }
    update();
    emit changed();
}

void ArrowIndicator::setPaletteLow(const QColor& color) {
    low_ = color;
    update();
    emit changed();
}

void ArrowIndicator::setPaletteHigh(const QColor& color) {
    high_ = color;
    update();
    emit changed();
}

QString ArrowIndicator::directionText() const {
    switch (direction_) {
    case pdLeft:
        return QStringLiteral("flèche vers la gauche");
    case pdRight:
        return QStringLiteral("flèche vers la droite");
    case pdUp:
        return QStringLiteral("flèche vers le haut");
    case pdDown:
        return QStringLiteral("flèche vers le bas");
    }
    return {};
}

QString ArrowIndicator::stateText() const {
    return active_ ? QStringLiteral("allumée") : QStringLiteral("éteinte");
}

QImage ArrowIndicator::currentFrame() const {
    const QImage& glyph = Glyph(direction_);
    const int frameWidth = glyph.width() / 2;
    QImage frame = glyph.copy(active_ ? frameWidth : 0, 0, frameWidth, glyph.height())
                       .convertToFormat(QImage::Format_ARGB32);
    const QRgb low = low_.rgba();
    const QRgb high = high_.rgba();
    for (int y = 0; y < frame.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            switch (row[x]) {
            case glyphGreen:
                row[x] = low;
                break;
            case glyphLime:
                row[x] = high;
                break;
            case glyphWhite:
                row[x] = qRgba(0, 0, 0, 0);
                break;
            default:
                break;
            }
        }
    }
    return frame;
}

QSize ArrowIndicator::sizeHint() const {
    return {41, 41};
}

void ArrowIndicator::draw(QPainter& painter) const {
    const bool across = direction_ == pdLeft || direction_ == pdRight;
    const QSize frameSize = across ? QSize(28, 27) : QSize(27, 28);
    const QPoint topLeft((width() - frameSize.width()) / 2, (height() - frameSize.height()) / 2);
    if (painter.device()->devicePixelRatio() == 1.0) {
        painter.drawImage(topLeft, currentFrame());
        return;
    }
    // Recolouring exact pixel values would not survive the smoothing a scaled picture needs: the
    // outline, the black ring and the fill are drawn as shapes, each in its own colour.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.translate(topLeft);
    painter.setTransform(Turn(direction_), true);
    const QColor fill = active_ ? high_ : low_;
    const QColor layers[] = {clGrey, clBlack, fill};
    for (int inset = 0; inset < 3; ++inset) {
        painter.setBrush(layers[inset]);
        painter.drawPolygon(RightArrow(inset));
    }
    painter.restore();
}

void ArrowIndicator::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    draw(painter);
}

} // namespace platform
