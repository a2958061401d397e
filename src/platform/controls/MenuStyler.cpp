// SPDX-License-Identifier: MIT
// The menu styler.
#include "platform/controls/MenuStyler.h"

#include <QApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOption>

#include <algorithm>

namespace platform {

namespace {

// Space between the strip and an entry's text, and after the text.
constexpr int TextGap = 8;
// Counted in an entry's width only. Drawing keeps TextGap free at the right edge, so the other 12
// pixels are slack for the text.
constexpr int RightMargin = 20;
// Heights of an entry and of a separator line's row.
constexpr int ItemHeight = 22;
// Odd, so the line has a middle pixel row: two rows stay free above it and two below.
constexpr int SeparatorHeight = 5;
// Reported to QMenu as the panel width and also used to offset the strip and the text, so the
// frame and the contents stay aligned.
constexpr int DropDownBorderWidth = 1;
constexpr int BarItemExtraMargin = 3;

// Paints `rect` with its slice of a gradient that runs over `span`, so neighbouring pieces of one
// bar join without a seam. QRect's bottom() is the last row inside: a span of 20 rows from 0 has
// bottom 19, and the gradient ends at 20.
void FillVertical(QPainter* painter, const QRect& rect, const QRect& span, const QColor& from,
                  const QColor& to) {
    QLinearGradient gradient(0, span.top(), 0, span.bottom() + 1);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter->fillRect(rect, gradient);
}

// A one-pixel border along the inside of `rect`.
void Border(QPainter* painter, const QRect& rect, const QColor& colour) {
    painter->save();
    painter->setPen(colour);
    painter->setBrush(Qt::NoBrush);
    // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, so a 10 by
    // 10 area needs 9 by 9 here.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

// Menu texts keep the system's window-text colour whatever the window around them sets.
QColor TextColour(const QStyleOption* option) {
    // The colour group comes from the option, so disabled entries still get the palette's disabled
    // shade.
    return QApplication::palette().color(option->palette.currentColorGroup(), QPalette::WindowText);
}

} // namespace

// Named by key, the base style is a Fusion instance of its own, independent of the application's
// style. That constructor takes no parent, hence setParent.
MenuStyler::MenuStyler(QObject* owner) : QProxyStyle(QStringLiteral("Fusion")) {
    setParent(owner);
}

// QWidget::setStyle neither takes ownership nor reaches child widgets, so each menu is styled by
// its own call. The class font is set explicitly so that a font set on the window does not carry
// over.
void MenuStyler::apply(QMenuBar* bar) {
    bar->setStyle(this);
    bar->setFont(QApplication::font("QMenuBar"));
    for (QAction* action : bar->actions()) {
        if (QMenu* menu = action->menu()) {
            apply(menu);
        }
    }
}

void MenuStyler::apply(QMenu* menu) {
    menu->setStyle(this);
    menu->setFont(QApplication::font("QMenu"));
    for (QAction* action : menu->actions()) {
        if (QMenu* submenu = action->menu()) {
            apply(submenu);
        }
    }
}

// `rect` is the area to paint and `menuRect` the whole menu, which fixes where the strip lies.
// With the menu's left edge at 0 the strip covers columns 1 to 24 and its gradient runs from 1 to
// 25. The intersection limits each entry to its own part of the strip.
void MenuStyler::drawDropDownBackground(QPainter* painter, const QRect& rect,
                                        const QRect& menuRect) const {
    painter->fillRect(rect, colours_.dropDown);
    const QRect strip(menuRect.left() + DropDownBorderWidth, menuRect.top(), StripWidth,
                      menuRect.height());
    QLinearGradient gradient(strip.left(), 0, strip.right() + 1, 0);
    gradient.setColorAt(0, colours_.stripFrom);
    gradient.setColorAt(1, colours_.stripTo);
    painter->fillRect(strip.intersected(rect), gradient);
}

void MenuStyler::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_PanelMenuBar:
        FillVertical(painter, option->rect, option->rect, colours_.barFrom, colours_.barTo);
        return;
    case PE_PanelMenu:
        drawDropDownBackground(painter, option->rect, option->rect);
        return;
    case PE_FrameMenu:
        Border(painter, option->rect, colours_.dropDownBorder);
        return;
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

void MenuStyler::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const {
    // Null when the option is not a menu item's. The empty areas then fall back to the option's
    // rectangle, while the item cases break out to the base style at the end.
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    switch (element) {
    case CE_MenuBarEmptyArea: {
        const QRect bar = item != nullptr ? item->menuRect : option->rect;
        FillVertical(painter, option->rect, bar, colours_.barFrom, colours_.barTo);
        return;
    }
    case CE_MenuBarItem: {
        if (item == nullptr) {
            break;
        }
        // The bar's gradient runs over its whole height, behind the items too.
        FillVertical(painter, item->rect, item->menuRect.isValid() ? item->menuRect : item->rect,
                     colours_.barFrom, colours_.barTo);
        // A disabled title gets no highlight, even when the keyboard or mouse is on it.
        const bool selected = (item->state & State_Selected) && (item->state & State_Enabled);
        // Sunken marks the title whose menu is open; selected alone is the hover look.
        if (selected && (item->state & State_Sunken)) {
            // The gradient runs inside the border.
            const QRect inside = item->rect.adjusted(1, 1, -1, -1);
            FillVertical(painter, inside, inside, colours_.openFrom, colours_.openTo);
            Border(painter, item->rect, colours_.openBorder);
        } else if (selected) {
            FillVertical(painter, item->rect, item->rect, colours_.hotFrom, colours_.hotTo);
        }
        painter->save();
        painter->setPen(TextColour(option));
        painter->drawText(item->rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                          item->text);
        painter->restore();
        return;
    }
    case CE_MenuEmptyArea:
        drawDropDownBackground(painter, option->rect,
                               item != nullptr ? item->menuRect : option->rect);
        return;
    case CE_MenuItem: {
        if (item == nullptr) {
            break;
        }
        const QRect menuRect = item->menuRect.isValid() ? item->menuRect : item->rect;
        drawDropDownBackground(painter, item->rect, menuRect);
        // With the menu's left edge at 0 this is 1 + 24 + 8 = 33. Separators start here as well,
        // which leaves the strip unbroken.
        const int textLeft = menuRect.left() + DropDownBorderWidth + StripWidth + TextGap;
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            const int y = item->rect.center().y();
            painter->save();
            painter->setPen(colours_.separator);
            painter->drawLine(textLeft, y, item->rect.right(), y);
            painter->restore();
            return;
        }
        // Painted after the background and before the text, across the full row, so it covers the
        // strip too.
        if ((item->state & State_Selected) && (item->state & State_Enabled)) {
            painter->fillRect(item->rect, colours_.selected);
            Border(painter, item->rect, colours_.selectedBorder);
        }
        QRect textRect = item->rect;
        textRect.setLeft(textLeft);
        textRect.setRight(item->rect.right() - TextGap);
        // QMenu puts the shortcut after a tab: "Open\tCtrl+O" gives 4, so "Open" goes left and
        // "Ctrl+O" right. Without a tab the index is −1, and left(−1) returns the whole text.
        const qsizetype tab = item->text.indexOf(u'\t');
        const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
        painter->save();
        painter->setPen(TextColour(option));
        painter->setFont(item->font);
        painter->drawText(textRect, flags | Qt::AlignLeft, item->text.left(tab));
        if (tab >= 0) {
            painter->drawText(textRect, flags | Qt::AlignRight, item->text.mid(tab + 1));
        }
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

// The width adds up what drawControl leaves around the text: 100 pixels of contents give 24 + 8 +
// 100 + 20 = 152. The height grows with large fonts: a text height of 13 stays at 22, one of 16
// gives 24. A change to the drawing offsets needs the same change here.
QSize MenuStyler::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                   const QWidget* widget) const {
    if (type == CT_MenuItem) {
        if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator) {
                return {StripWidth + TextGap, SeparatorHeight};
            }
            const int textHeight = item->fontMetrics.height();
            return {StripWidth + TextGap + size.width() + RightMargin,
                    std::max(ItemHeight, textHeight + 8)};
        }
    }
    if (type == CT_MenuBarItem) {
        // A little more room on each side of a title than the base style leaves.
        return QProxyStyle::sizeFromContents(type, option, size, widget) +
               QSize(2 * BarItemExtraMargin, 0);
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

// The panel width must equal the border that PE_FrameMenu draws, or entries would cover it or
// leave a gap. Zero bar metrics let the titles sit edge to edge, so their highlights touch the
// bar's edges.
int MenuStyler::pixelMetric(PixelMetric metric, const QStyleOption* option,
                            const QWidget* widget) const {
    switch (metric) {
    case PM_MenuPanelWidth:
        return DropDownBorderWidth;
    case PM_MenuHMargin:
        return 0;
    case PM_MenuVMargin:
        return 1;
    case PM_MenuBarPanelWidth:
    case PM_MenuBarItemSpacing:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

// Accelerators are underlined at all times, not only while Alt is held, and pressing Alt alone
// moves to the menu bar.
int MenuStyler::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                          QStyleHintReturn* returnData) const {
    switch (hint) {
    case SH_UnderlineShortcut:
        return 1;
    case SH_MenuBar_AltKeyNavigation:
        return 1;
    default:
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
}

} // namespace platform
