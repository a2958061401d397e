// SPDX-License-Identifier: MIT
// The application's style.
#include "platform/system/AppStyle.h"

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
#include <vector>

namespace platform {

namespace {

// The common style's own arrow: its pictures (toolbar-ext-h-[rtl-]SIDE.png; Qt 6.4 has sides 8, 16
// and 32, Qt 6.8 128 as well), each at the size the style gives it in the icon (from Qt 6.7 on
// the square of its side, which a smaller picture is drawn in; before, the picture's own size),
// served as Qt serves the style's icon: the picture of the smallest size that holds the size
// asked for, else of the largest, shrunk to fit, in the style's greyed form for a disabled button.
class ArrowEngine : public QIconEngine {
public:
    using Entry = std::pair<QSize, QPixmap>; // the size the style gives it, the picture
    // `entries` smallest first.
    explicit ArrowEngine(std::vector<Entry> entries) : entries_(std::move(entries)) {}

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
            for (const auto& [given, picture] : entries_) {
                sizes.append(given);
            }
        }
        return sizes;
    }
    QIconEngine* clone() const override { return new ArrowEngine(entries_); }
    QString key() const override { return QStringLiteral("VoltarisArrowEngine"); }

private:
    QPixmap pick(const QSize& size) const {
        const int asked = size.width() * size.height();
        for (const auto& [given, picture] : entries_) {
            if (given.width() * given.height() >= asked) {
                return picture;
            }
        }
        return entries_.back().second;
    }

    std::vector<Entry> entries_;
};

// The arrow's pictures read as PNG outright. An empty icon when there is none or one does not
// read, so that the caller falls back to the usual way.
QIcon ExtensionArrow(bool rightToLeft) {
    const QDir folder(QStringLiteral(":/qt-project.org/styles/commonstyle/images"));
    const QRegularExpression name(rightToLeft ? QStringLiteral("^toolbar-ext-h-rtl-([0-9]+)\\.png$")
                                              : QStringLiteral("^toolbar-ext-h-([0-9]+)\\.png$"));
    std::map<int, QPixmap> bySide;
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
        bySide.emplace(match.captured(1).toInt(), QPixmap::fromImage(picture));
    }
    if (bySide.empty()) {
        return {};
    }
    std::vector<ArrowEngine::Entry> entries;
    for (const auto& [side, picture] : bySide) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
        entries.emplace_back(QSize(side, side), picture);
#else
        entries.emplace_back(picture.size(), picture);
#endif
    }
    return QIcon(new ArrowEngine(std::move(entries)));
}

} // namespace

AppStyle::AppStyle(QStyle* base) : QProxyStyle(base) {}

void AppStyle::install() {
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
