// SPDX-License-Identifier: MIT
// Draws the program's icon (a level meter at 16, 32, 48 and 256 px) and the about box's bullet
// into PNG files; run once by hand, its output is committed under resources/.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// The icon is laid out on a 256-unit square; `Icon` scales it to the size asked for and keeps
// strokes at least one pixel wide. Below 48 px the dial fills the whole face and loses its sine
// and most of its ticks, so that the small sizes stay legible.
class Icon {
public:
    explicit Icon(int size)
        : size_(size), scale_(size / 256.0), small_(size < 48),
          pivot_(small_ ? QPointF(128, 250) : QPointF(128, 204)), radius_(small_ ? 160 : 112),
          low_(small_ ? 124 : 132), high_(small_ ? 56 : 48) {}

    QImage draw() const {
        QImage image(size_, size_, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        drawBody(painter);
        drawFace(painter);
        if (!small_) {
            drawSine(painter);
        }
        return image;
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

    // A point of the dial, at `angle` degrees (counter-clockwise from the right) and `radius`
    // units from the needle's pivot.
    QPointF polar(double angle, double radius) const {
        const double a = angle * std::numbers::pi / 180.0;
        return pivot_ + QPointF(radius * std::cos(a), -radius * std::sin(a));
    }

    void drawBody(QPainter& painter) const {
        const QRectF body = px(QRectF(6, 6, 244, 244)).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(body.topLeft(), body.bottomLeft());
        fill.setColorAt(0, QColor(0, 64, 192));
        fill.setColorAt(1, QColor(0, 0, 112));
        painter.setPen(QPen(QColor(0, 0, 64), stroke(6)));
        painter.setBrush(fill);
        painter.drawRoundedRect(body, px(40), px(40));
    }

    QRectF faceRect() const {
        return small_ ? px(QRectF(32, 32, 192, 192)) : px(QRectF(28, 28, 200, 144));
    }

    void drawFace(QPainter& painter) const {
        const QRectF face = faceRect();
        QLinearGradient fill(face.topLeft(), face.bottomLeft());
        fill.setColorAt(0, QColor(255, 252, 232));
        fill.setColorAt(1, QColor(240, 226, 176));
        painter.setPen(small_ ? Qt::NoPen : QPen(QColor(0, 0, 48), stroke(4)));
        painter.setBrush(fill);
        painter.drawRoundedRect(face, px(small_ ? 12 : 20), px(small_ ? 12 : 20));

        painter.save();
        painter.setClipRect(face);
        painter.setBrush(Qt::NoBrush);

        // The scale: black up to 0 dB, red above it.
        const double zeroDb = low_ - (low_ - high_) * 0.7;
        const QRectF arc =
            px(QRectF(pivot_ - QPointF(radius_, radius_), pivot_ + QPointF(radius_, radius_)));
        painter.setPen(QPen(Qt::black, stroke(5), Qt::SolidLine, Qt::FlatCap));
        painter.drawArc(arc, int(zeroDb * 16), int((low_ - zeroDb) * 16));
        const double redWidth = small_ ? 28 : 16;
        painter.setPen(QPen(QColor(220, 0, 0), stroke(redWidth, 2), Qt::SolidLine, Qt::FlatCap));
        const double grow = px(redWidth / 2 - 2);
        painter.drawArc(arc.adjusted(-grow, -grow, grow, grow), int(high_ * 16),
                        int((zeroDb - high_) * 16));

        if (!small_) {
            for (int tick = 0; tick <= 7; ++tick) {
                const double angle = low_ - (low_ - high_) * tick / 7.0;
                const bool red = angle < zeroDb - 0.1;
                const bool major = tick % 2 == 0;
                painter.setPen(QPen(red ? QColor(200, 0, 0) : Qt::black, stroke(major ? 5 : 4),
                                    Qt::SolidLine, Qt::FlatCap));
                painter.drawLine(px(polar(angle, radius_)),
                                 px(polar(angle, radius_ + (major ? 30 : 18))));
            }
        }

        // The needle rests just under 0 dB; on the small dial it leans into the red so that its
        // slant shows.
        painter.setPen(
            QPen(QColor(24, 24, 24), stroke(small_ ? 14 : 7, 1.5), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(px(pivot_), px(polar(small_ ? zeroDb - 8 : zeroDb + 8, radius_ + 26)));
        painter.restore();
    }

    // A sine in aqua across the strip under the dial: the signal being measured.
    void drawSine(QPainter& painter) const {
        QPainterPath path;
        const double left = 44, right = 212, middle = 210, amplitude = 18;
        for (double x = left; x <= right; x += 2) {
            const double y =
                middle - amplitude * std::sin((x - left) / (right - left) * 3 * std::numbers::pi);
            if (x == left) {
                path.moveTo(px(QPointF(x, y)));
            } else {
                path.lineTo(px(QPointF(x, y)));
            }
        }
        painter.setPen(
            QPen(QColor(0, 255, 255), stroke(10, 1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }

    int size_;
    double scale_;
    bool small_;
    QPointF pivot_;
    double radius_;
    // Angles of the dial's two ends, in degrees: the lowest level on the left.
    double low_;
    double high_;
};

// A 12 x 12 raised red button: light pink on the upper and left edges, dark red-brown on the
// lower and right edges, two pixels of bevel each, red inside.
QImage Bullet() {
    const QColor light(255, 200, 200), lightInner(255, 120, 120);
    const QColor dark(96, 16, 0), darkInner(160, 0, 0);
    const QColor face(255, 0, 0);
    QImage image(12, 12, QImage::Format_ARGB32);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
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
            image.setPixelColor(x, y, color);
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

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const int size : {16, 32, 48, 256}) {
        ok = Save(Icon(size).draw(), dir, QStringLiteral("voltaris-%1.png").arg(size)) && ok;
    }
    ok = Save(Bullet(), dir, QStringLiteral("bullet.png")) && ok;
    return ok ? 0 : 1;
}
