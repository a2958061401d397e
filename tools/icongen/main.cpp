// SPDX-License-Identifier: MIT
// Draws the program's icon (a level meter, 16 to 256 px, and the large one as SVG) and the about
// box's bullet (12 px, and 24 px for screens of twice the density); run by hand, output kept in
// resources/.
#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QString>
#include <QSvgGenerator>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The icon is laid out on a 256-unit square; `Icon` scales it to the size asked for and keeps
// strokes at least one pixel wide. Every size shows the same meter: a dial with its scale ticks,
// red above 0 dB, a needle, and a sine under it. Below 48 px the scale keeps only its longer
// ticks and the strokes grow, so that the small sizes read as the large one does.
class Icon {
public:
    explicit Icon(int size)
        : size_(size), scale_(size / 256.0), ticks_(size >= 48   ? 8
                                                    : size >= 32 ? 4
                                                                 : 3) {}

    QImage draw() const {
        QImage image(size_, size_, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        paint(painter);
        return image;
    }

    // The same drawing as vectors, for themes that scale the icon themselves. The SVG writer keeps
    // no clip, so the needle is cut to the dial's face as a shape instead; and it states the size
    // in millimetres, which renderers turn into a size other than the icon's, so the size is
    // restated in pixels. The icon has no text: the font attributes the writer adds to every
    // group (an invalid size without a running application) are left out.
    QByteArray svg() const {
        QBuffer buffer;
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setSize(QSize(size_, size_));
        generator.setViewBox(QRect(0, 0, size_, size_));
        generator.setTitle(QStringLiteral("Voltaris"));
        generator.setDescription(QStringLiteral("Icône de Voltaris : un vumètre"));
        QPainter painter;
        if (!painter.begin(&generator)) {
            return {};
        }
        paint(painter, ClipByShape);
        painter.end();
        const QString pixels = QString::number(size_);
        return QString::fromUtf8(buffer.data())
            .replace(QRegularExpression(QStringLiteral("<svg width=\"[0-9.]+mm\" "
                                                       "height=\"[0-9.]+mm\"")),
                     QStringLiteral("<svg width=\"%1\" height=\"%1\"").arg(pixels))
            .remove(QRegularExpression(QStringLiteral("\\s+font-[a-z]+=\"[^\"]*\"")))
            .toUtf8();
    }

private:
    // How the needle is kept inside the dial's face: the painter's clip for pixels, the shapes'
    // intersection where the output keeps no clip.
    enum Clip { ClipByPainter, ClipByShape };

    void paint(QPainter& painter, Clip clip = ClipByPainter) const {
        painter.setRenderHint(QPainter::Antialiasing);
        drawBody(painter);
        drawFace(painter, clip);
        drawSine(painter);
    }

private:
    double px(double units) const { return units * scale_; }
    QPointF px(QPointF units) const { return units * scale_; }
    QRectF px(QRectF units) const {
        return {units.topLeft() * scale_, units.bottomRight() * scale_};
    }
    double stroke(double units, double minPixels = 1.0) const {
        return std::max(px(units), minPixels);
    }
    bool small() const { return size_ < 48; }

    // A point of the dial, at `angle` degrees (counter-clockwise from the right) and `radius`
    // units from the needle's pivot.
    QPointF polar(double angle, double radius) const {
        const double a = angle * std::numbers::pi / 180.0;
        return pivot_ + QPointF(radius * std::cos(a), -radius * std::sin(a));
    }

    void drawBody(QPainter& painter) const {
        const double border = stroke(6);
        const QRectF body = px(QRectF(6, 6, 244, 244)).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(body.topLeft(), body.bottomLeft());
        fill.setColorAt(0, QColor(0, 64, 192));
        fill.setColorAt(1, QColor(0, 0, 112));
        painter.setPen(QPen(QColor(0, 0, 64), border));
        painter.setBrush(fill);
        painter.drawRoundedRect(body, px(40), px(40));
    }

    // The face grows a little into the body's margin on the small sizes, where every pixel of
    // dial counts.
    QRectF faceRect() const {
        return small() ? px(QRectF(20, 20, 216, 160)) : px(QRectF(28, 28, 200, 144));
    }

    void drawFace(QPainter& painter, Clip clip) const {
        const QRectF face = faceRect();
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        fill.setColorAt(0, QColor(255, 252, 232));
        fill.setColorAt(1, QColor(240, 226, 176));
        painter.setPen(small() ? Qt::NoPen : QPen(QColor(0, 0, 48), stroke(4)));
        painter.setBrush(fill);
        painter.drawRoundedRect(face, px(20), px(20));

        painter.save();
        painter.setClipRect(face);
        painter.setBrush(Qt::NoBrush);

        // The scale: black up to 0 dB, red above it.
        const double zeroDb = low_ - (low_ - high_) * 0.7;
        const QRectF arc =
            px(QRectF(pivot_ - QPointF(radius_, radius_), pivot_ + QPointF(radius_, radius_)));
        painter.setPen(QPen(Qt::black, stroke(5), Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(arc, int(zeroDb * 16), int((low_ - zeroDb) * 16));
        const double redWidth = 16;
        painter.setPen(QPen(QColor(220, 0, 0), stroke(redWidth, 2), Qt::SolidLine, Qt::FlatCap));
        const double grow = px(redWidth / 2 - 2);
        painter.drawArc(arc.adjusted(-grow, -grow, grow, grow), int(high_ * 16),
                        int((zeroDb - high_) * 16));

        // The ticks, spread evenly from the lowest level to the top of the scale; where only a few
        // fit, they are the longer ones.
        for (int tick = 0; tick < ticks_; ++tick) {
            const double angle = low_ - (low_ - high_) * tick / (ticks_ - 1.0);
            const bool red = angle < zeroDb - 0.1;
            const bool major = small() || tick % 2 == 0;
            painter.setPen(QPen(red ? QColor(200, 0, 0) : Qt::black, stroke(major ? 5 : 4),
                                Qt::SolidLine, Qt::FlatCap));
            painter.drawLine(px(polar(angle, radius_)),
                             px(polar(angle, radius_ + (major ? 30 : 18))));
        }

        // The needle rests just under 0 dB; its pivot lies below the face, out of sight.
        const QPen needle(QColor(24, 24, 24), stroke(small() ? 12 : 7, 1.5), Qt::SolidLine,
                          Qt::RoundCap);
        const QLineF line(px(pivot_), px(polar(zeroDb + 8, radius_ + 26)));
        if (clip == ClipByPainter) {
            painter.setPen(needle);
            painter.drawLine(line);
        } else {
            QPainterPath shaft;
            shaft.moveTo(line.p1());
            shaft.lineTo(line.p2());
            QPainterPath visible;
            visible.addRect(face);
            QPainterPathStroker outline(needle);
            painter.setPen(Qt::NoPen);
            painter.setBrush(needle.color());
            painter.drawPath(outline.createStroke(shaft).intersected(visible));
        }
        painter.restore();
    }

    // A sine in aqua across the strip under the dial: the signal being measured.
    void drawSine(QPainter& painter) const {
        QPainterPath path;
        const double left = small() ? 36 : 44;
        const double right = small() ? 220 : 212;
        const double middle = small() ? 214 : 210;
        const double amplitude = small() ? 20 : 18;
        for (double x = left; x <= right; x += 2) {
            const double y =
                middle - amplitude * std::sin((x - left) / (right - left) * 3 * std::numbers::pi);
            if (x == left) {
                path.moveTo(px(QPointF(x, y)));
            } else {
                path.lineTo(px(QPointF(x, y)));
            }
        }
        painter.setPen(QPen(QColor(0, 255, 255), stroke(small() ? 16 : 10, 1.5), Qt::SolidLine,
                            Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    int size_;
    double scale_;
    int ticks_;
    QPointF pivot_{128, 204};
    double radius_ = 112;
    // Angles of the dial's two ends, in degrees: the lowest level on the left.
    double low_ = 132;
    double high_ = 48;
};

// A 12 x 12 raised red button: light pink on the upper and left edges, dark red-brown on the
// lower and right edges, two pixels of bevel each, red inside. At `scale` 2 every pixel is a 2 x 2
// block: the button is all straight edges, which stay exact on a screen of twice the density.
QImage Bullet(int scale) {
    const QColor light(255, 200, 200), lightInner(255, 120, 120);
    const QColor dark(96, 16, 0), darkInner(160, 0, 0);
    const QColor face(255, 0, 0);
    QImage image(12 * scale, 12 * scale, QImage::Format_ARGB32);
    for (int row = 0; row < image.height(); ++row) {
        for (int column = 0; column < image.width(); ++column) {
            const int x = column / scale;
            const int y = row / scale;
            QColor color = face;
            if (x == 11 || y == 11) {
                color = dark;
            } else if (x == 0 || y == 0) {
                color = light;
            } else if (x == 10 || y == 10) {
                color = darkInner;
            } else if (x == 1 || y == 1) {
                color = lightInner;
            }
            image.setPixelColor(column, row, color);
        }
    }
    return image;
}

bool Save(const QImage& image, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool SaveSvg(const QByteArray& svg, const QDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (svg.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size() ||
        !file.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    // 64 is the about box's 32-pixel picture on a screen of twice the density.
    for (const int size : {16, 32, 48, 64, 256}) {
        ok = Save(Icon(size).draw(), dir, QStringLiteral("voltaris-%1.png").arg(size)) && ok;
    }
    ok = SaveSvg(Icon(256).svg(), dir, QStringLiteral("voltaris.svg")) && ok;
    ok = Save(Bullet(1), dir, QStringLiteral("bullet.png")) && ok;
    ok = Save(Bullet(2), dir, QStringLiteral("bullet@2x.png")) && ok;
    return ok ? 0 : 1;
}
