// SPDX-License-Identifier: MIT
// Stands for the arrow indicator.
#include "ArrowIndicator.h"

#include <QImage>
#include <QImageReader>
#include <QPainter>

namespace platform {

namespace {

// The colours the glyphs are drawn in: green is the unlit fill, lime the lit one, white is left
// out.
constexpr QRgb glyphGreen = 0xff008000;
constexpr QRgb glyphLime = 0xff00ff00;
// The alpha byte is part of the comparison, so only fully opaque pixels match these constants.
constexpr QRgb glyphWhite = 0xffffffff;

// Read as PNG outright: guessing the format would first load every image format plugin installed.
QImage ReadGlyph(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

const QImage& Glyph(ArrowIndicator::Direction direction) {
    // Indexed by Direction, so the order must stay that of the enum: left, right, up, down. All
    // four are read on the first call and then shared by every indicator.
    static const QImage glyphs[] = {
        ReadGlyph(QStringLiteral(":/arrows/arrow-left.png")),
        ReadGlyph(QStringLiteral(":/arrows/arrow-right.png")),
        ReadGlyph(QStringLiteral(":/arrows/arrow-up.png")),
        ReadGlyph(QStringLiteral(":/arrows/arrow-down.png")),
    };
    return glyphs[direction];
}

} // namespace

ArrowIndicator::ArrowIndicator(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Clicks go to whatever lies beneath the arrow.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ArrowIndicator::setDirection(Direction direction) {
    direction_ = direction;
    update();
}

void ArrowIndicator::setActive(bool active) {
    active_ = active;
    update();
}

void ArrowIndicator::setPaletteLow(const QColor& color) {
    low_ = color;
    update();
}

void ArrowIndicator::setPaletteHigh(const QColor& color) {
    high_ = color;
    update();
}

QImage ArrowIndicator::currentFrame() const {
    const QImage& glyph = Glyph(direction_);
    // The two frames lie side by side, unlit on the left: a glyph 82 pixels wide gives frames of
    // 41, and the lit one is copied from x = 41.
    const int frameWidth = glyph.width() / 2;
    // The copy leaves the shared glyph untouched, and ARGB32 makes each pixel one QRgb that can be
    // compared and can hold transparency.
    QImage frame = glyph.copy(active_ ? frameWidth : 0, 0, frameWidth, glyph.height())
                       .convertToFormat(QImage::Format_ARGB32);
    const QRgb low = low_.rgba();
    const QRgb high = high_.rgba();
    for (int y = 0; y < frame.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(frame.scanLine(y));
        for (int x = 0; x < frame.width(); ++x) {
            // Each pixel is tested once against its original colour, so a Low colour equal to lime
            // is not then replaced by High. Colours that match none of the three stay as they are.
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

void ArrowIndicator::paintEvent(QPaintEvent* /*event*/) {
    const QImage frame = currentFrame();
    QPainter painter(this);
    // Centres the frame without scaling: 41 pixels in a width of 61 start at x = 10. In a smaller
    // widget the offset is negative and the edges are clipped.
    painter.drawImage((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
}

} // namespace platform
