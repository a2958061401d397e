// SPDX-License-Identifier: MIT
// Stands for the tab strip along the top of the main window.
#include "TabStrip.h"

#include "FontSubstitutes.h"
#include "Look.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace platform {

namespace {

// The caption stands 8 px in from the tab's left edge and 2 px down from its top, with as much
// room again on its right.
constexpr int captionLeft = 8;
constexpr int captionTop = 2;
// The largest side of one square scroll button; scrollerRect() makes it smaller in a strip lower
// than this.
constexpr int scrollButton = 16;

} // namespace

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    InstallFontSubstitutes();
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(ToQFont(uLook::TabFont));
}

void TabStrip::setTabs(const QStringList& tabs) {
    tabs_ = tabs;
    // The selection is kept by position: index 1 stays selected under new captions, while index 3
    // in a list of three tabs falls back to -1, no tab.
    if (tabIndex_ >= tabs_.size()) {
        tabIndex_ = -1;
    }
    update();
}

void TabStrip::setTabIndex(int index) {
    tabIndex_ = index >= 0 && index < tabs_.size() ? index : -1;
    update();
}

// Tabs stand side by side from x = 0, each as wide as its caption plus 8 px on both sides.
// Captions of 30 and 50 px give tabs at 0, 46 px wide, and at 46, 66 px wide. Painting, clicks and
// assistive tools share this rectangle, so a change here moves all three together.
QRect TabStrip::tabRect(int index) const {
    if (index < 0 || index >= tabs_.size()) {
        return {};
    }
    const QFontMetrics metrics(font());
    int left = 0;
    for (int i = 0; i < index; ++i) {
        left += metrics.horizontalAdvance(tabs_[i]) + 2 * captionLeft;
    }
    return {left, 0, metrics.horizontalAdvance(tabs_[index]) + 2 * captionLeft, height()};
}

QRect TabStrip::scrollerRect() const {
    // A strip 200 by 20 px gets sides of 16 and a scroller at (168, 2), 32 by 16; at a height of
    // 10 the sides shrink to 10 and it starts at x = 180.
    const int side = std::min(scrollButton, height());
    return {width() - 2 * side, (height() - side) / 2, 2 * side, side};
}

// Paints from back to front: the background, the tabs, then the scroller, which covers any tab
// that reaches under it.
void TabStrip::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), clNavy);

    for (int i = 0; i < tabs_.size(); ++i) {
        const QRect tab = tabRect(i);
        const bool selected = i == tabIndex_;
        painter.fillRect(tab, selected ? clPurple : clNavy);
        painter.setPen(clBlue);
        // A 1 px pen draws the right and bottom lines one pixel outside the rectangle given, so it
        // is made smaller by one to keep the outline within the tab.
        painter.drawRect(tab.adjusted(0, 0, -1, -1));
        painter.setPen(selected ? clYellow : clSilver);
        const QRect caption = tab.adjusted(captionLeft, captionTop, 0, 0);
        painter.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, tabs_[i]);
    }

    // The scroller: a left and a right button, greyed while there is nothing to scroll to.
    const QRect scroller = scrollerRect();
    const bool canScroll = tabs_.size() > 1;
    for (int half = 0; half < 2; ++half) {
        QStyleOptionButton button;
        button.initFrom(this);
        // The scroller is two equal sides wide, so halving it leaves no remainder: at 32 px the
        // buttons start 0 and 16 px in.
        button.rect = QRect(scroller.left() + half * scroller.width() / 2, scroller.top(),
                            scroller.width() / 2, scroller.height());
        button.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &button, &painter, this);
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = button.rect.adjusted(4, 4, -4, -4);
        if (!canScroll) {
            // initFrom() copied the enabled state from the strip; taking it off here greys the
            // arrow alone, not the button under it.
            arrow.state &= ~QStyle::State_Enabled;
        }
        arrow.palette.setColor(QPalette::ButtonText, Qt::black);
        style()->drawPrimitive(half == 0 ? QStyle::PE_IndicatorArrowLeft
                                         : QStyle::PE_IndicatorArrowRight,
                               &arrow, &painter, this);
    }
}

void TabStrip::mousePressEvent(QMouseEvent* event) {
    // Clicking a tab selects it; nothing else in the window hears of it.
    for (int i = 0; i < tabs_.size(); ++i) {
        // Tabs do not overlap, so the first one that contains the point is the only one and the
        // search can end there.
        if (tabRect(i).contains(event->position().toPoint())) {
            setTabIndex(i);
            return;
        }
    }
}

} // namespace platform
