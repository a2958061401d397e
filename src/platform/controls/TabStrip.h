// SPDX-License-Identifier: MIT
// Stands for the tab strip along the top of the main window: tabs drawn on a navy strip, the
// selected one filled purple, and a two-arrow scroller at the right end.
#pragma once

#include <QStringList>
#include <QWidget>

namespace platform {

class TabStrip : public QWidget {
    Q_OBJECT

public:
    explicit TabStrip(QWidget* parent = nullptr);

    QStringList tabs() const { return tabs_; }
    void setTabs(const QStringList& tabs);
    int tabIndex() const { return tabIndex_; }
    void setTabIndex(int index);

    // Where tab `index` and the scroller (both arrows) are drawn; an empty rectangle for no tab.
    QRect tabRect(int index) const;
    QRect scrollerRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QStringList tabs_;
    int tabIndex_ = -1;
};

} // namespace platform
