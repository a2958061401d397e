// SPDX-License-Identifier: MIT
// The application's style.
#include "AppStyle.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QStyleOption>

#include <map>
#include <utility>

namespace platform {

namespace {

// The common style's own arrow: its pictures, each at the size the style names it by
// (toolbar-ext-h-[rtl-]SIZE.png, a square of SIZE that a smaller picture is drawn in; Qt 6.4 has
// 8, 16 and 32, Qt 6.8 128 as well), served as Qt serves the style's icon: the picture of the
// smallest such square that holds the size asked for, else the largest, shrunk to fit, and the
// style's greyed form for a disabled button.
class ArrowEngine : public QIconEngine {
public:
    explicit ArrowEngine(std::map<int, QPixmap> pictures) : pictures_(std::move(pictures)) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State /*state*/) override {
        QPixmap picture = pick(size);
        if (picture.width() > size.width() || picture.height() > size.height()) {
            picture = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        }
        if (mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            const QPixmap generated =
                QApplication::style()->generatedIconPixmap(mode, picture, &option);
            if (!generated.isNull()) {
                picture = generated;
            }
        }
        return picture;
    }
    QSize actualSize(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override {
        QSize actual = pick(size).size();
        if (actual.width() > size.width() || actual.height() > size.height()) {
            actual.scale(size, Qt::KeepAspectRatio);
        }
        return actual;
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off) {
            for (const auto& [side, picture] : pictures_) {
                sizes.append(QSize(side, side));
            }
        }
        return sizes;
    }
    QIconEngine* clone() const override { return new ArrowEngine(pictures_); }
    QString key() const override { return QStringLiteral("VoltarisArrowEngine"); }

private:
    QPixmap pick(const QSize& size) const {
        const int asked = size.width() * size.height();
        for (const auto& [side, picture] : pictures_) {
            if (side * side >= asked) {
                return picture;
            }
        }
        return pictures_.rbegin()->second;
    }

    std::map<int, QPixmap> pictures_; // by the side of the square the style names it by
};

// The arrow's pictures read as PNG outright. An empty icon when there is none or one does not
// read, so that the caller falls back to the usual way.
QIcon ExtensionArrow(bool rightToLeft) {
    const QDir folder(QStringLiteral(":/qt-project.org/styles/commonstyle/images"));
    const QRegularExpression name(rightToLeft ? QStringLiteral("^toolbar-ext-h-rtl-([0-9]+)\\.png$")
                                              : QStringLiteral("^toolbar-ext-h-([0-9]+)\\.png$"));
    std::map<int, QPixmap> pictures;
    for (const QString& file : folder.entryList(QDir::Files)) {
        const QRegularExpressionMatch match = name.match(file);
        if (!match.hasMatch()) {
            continue;
        }
        QImageReader reader(folder.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (picture.isNull()) {
            return {};
        }
        pictures.emplace(match.captured(1).toInt(), QPixmap::fromImage(picture));
    }
    if (pictures.empty()) {
        return {};
    }
    return QIcon(new ArrowEngine(std::move(pictures)));
}

} // namespace

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

void AppStyle::Install() {
    QApplication::setStyle(new AppStyle(QApplication::style()));
}

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                             const QWidget* widget) const {
    if (standardIcon == SP_ToolBarHorizontalExtensionButton) {
        const bool rightToLeft = option != nullptr ? option->direction == Qt::RightToLeft
                                                   : QGuiApplication::isRightToLeft();
        QIcon arrow = ExtensionArrow(rightToLeft);
        if (!arrow.isNull()) {
            return arrow;
        }
    }
    return QProxyStyle::standardIcon(standardIcon, option, widget);
}

} // namespace platform
