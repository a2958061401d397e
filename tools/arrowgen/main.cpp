// SPDX-License-Identifier: MIT
// Draws the arrow indicator's four glyphs (two frames each: unlit green, lit lime) pixel by pixel
// into PNG files; run once by hand, its output is committed under resources/.
#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>
#include <QTransform>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int Length = 28; // along the arrow
constexpr int Span = 27;   // across it: the head spans it all
constexpr int Shaft = 15;  // thickness of the shaft, outline included

const QColor white(255, 255, 255);
const QColor grey(128, 128, 128);
const QColor black(0, 0, 0);
const QColor green(0, 128, 0);
const QColor lime(0, 255, 0);

// The right-pointing arrow as a set of pixels: a shaft along the middle rows and a 45-degree head
// whose base spans the full height and whose point touches the right edge.
bool InsideRightArrow(int x, int y) {
    if (x < 0 || y < 0 || x >= Length || y >= Span) {
        return false;
    }
    const int middle = Span / 2;
    const int headBase = Length - 1 - middle;
    if (x < headBase) {
        return std::abs(y - middle) <= Shaft / 2;
    }
    return std::abs(y - middle) <= Length - 1 - x;
}

// One frame pointing right: the outermost pixels of the arrow grey, the next ring black, the
// inside filled, white around.
QImage RightFrame(const QColor& fill) {
    QImage frame(Length, Span, QImage::Format_RGB32);
    frame.fill(white);
    const auto onEdge = [](int x, int y) {
        return !InsideRightArrow(x - 1, y) || !InsideRightArrow(x + 1, y) ||
               !InsideRightArrow(x, y - 1) || !InsideRightArrow(x, y + 1);
    };
    for (int y = 0; y < Span; ++y) {
        for (int x = 0; x < Length; ++x) {
            if (!InsideRightArrow(x, y)) {
                continue;
            }
            if (onEdge(x, y)) {
                frame.setPixelColor(x, y, grey);
                continue;
            }
            const bool nextToEdge =
                onEdge(x - 1, y) || onEdge(x + 1, y) || onEdge(x, y - 1) || onEdge(x, y + 1);
            frame.setPixelColor(x, y, nextToEdge ? black : fill);
        }
    }
    return frame;
}

// The unlit and the lit frame side by side, turned to the direction asked for.
QImage Glyph(const QTransform& turn) {
    const QImage unlit = RightFrame(green).transformed(turn);
    const QImage lit = RightFrame(lime).transformed(turn);
    QImage glyph(unlit.width() * 2, unlit.height(), QImage::Format_RGB32);
    for (int y = 0; y < unlit.height(); ++y) {
        for (int x = 0; x < unlit.width(); ++x) {
            glyph.setPixel(x, y, unlit.pixel(x, y));
            glyph.setPixel(unlit.width() + x, y, lit.pixel(x, y));
        }
    }
    return glyph;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: voltaris-arrowgen RESOURCES-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    struct Direction {
        const char* file;
        QTransform turn;
    };
    // Mirroring and transposing keep every pixel exact; no rotation is resampled.
    const std::vector<Direction> directions = {
        {"arrow-right.png", QTransform()},
        {"arrow-left.png", QTransform(-1, 0, 0, 1, 0, 0)},
        {"arrow-down.png", QTransform(0, 1, 1, 0, 0, 0)},
        {"arrow-up.png", QTransform(0, -1, 1, 0, 0, 0)},
    };
    for (const auto& direction : directions) {
        const QString path = out.filePath(QString::fromLatin1(direction.file));
        if (!Glyph(direction.turn).save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
