// SPDX-License-Identifier: MIT
// Stands for the menu styler: paints the menu bar and its drop-down menus in fixed colours
// (gradients, borders, a strip along the left of each drop-down) that do not follow the theme.
#pragma once

#include "platform/controls/Look.h"

#include <QColor>
#include <QProxyStyle>

class QMenu;
class QMenuBar;

namespace platform {

// Entries are drawn as text only: no icons, check marks or submenu arrows, which the program's
// menus do not have.
class MenuStyler : public QProxyStyle {
    Q_OBJECT

public:
    // The colours, as RGB. Gradients run from the first colour to the second: top to bottom on the
    // bar and its items, left to right across the strip.
    struct Colours {
        QColor barFrom{158, 190, 245}, barTo{178, 205, 247};
        QColor hotFrom{255, 244, 204}, hotTo{255, 214, 154};
        QColor openFrom{227, 239, 255}, openTo{147, 181, 231}, openBorder{0, 45, 150};
        QColor dropDown{246, 246, 246};
        QColor stripFrom{227, 239, 255}, stripTo{135, 173, 228};
        QColor selected{255, 238, 194}, selectedBorder{clNavy};
        QColor separator{106, 140, 203};
        QColor dropDownBorder{0, 45, 150};
    };

    // Width of the strip along the left edge of a drop-down menu, inside its border.
    static constexpr int StripWidth = 24;

    explicit MenuStyler(QObject* owner = nullptr);

    const Colours& colours() const { return colours_; }

    // Styles the bar and every drop-down menu reachable from it, as they are now. The styler must
    // outlive them; parent it to the bar or the window.
    void apply(QMenuBar* bar);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

private:
    void apply(QMenu* menu);
    void drawDropDownBackground(QPainter* painter, const QRect& rect, const QRect& menuRect) const;

    Colours colours_;
};

} // namespace platform
