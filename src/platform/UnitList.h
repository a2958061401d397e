// SPDX-License-Identifier: MIT
// Stands for the list box of units: purple, borderless, yellow rows 13 px high, an ItemIndex that
// the program writes silently, and a click event for each change of selection by the user.
#pragma once

#include <QListWidget>

#include <functional>

namespace platform {

class UnitList : public QListWidget {
    Q_OBJECT

public:
    using Handler = std::function<void(QObject* sender)>;

    static constexpr int RowHeight = 13;

    explicit UnitList(QWidget* parent = nullptr);

    // The selected row, -1 when nothing is selected. Writing selects the row (-1 or a row outside
    // the list clears the selection) and raises nothing.
    int itemIndex() const;
    void setItemIndex(int index);

    // Raised whenever the user changes the selection, with the mouse or the keyboard.
    Handler OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rowChanged();

    bool byUser_ = false;
};

} // namespace platform
