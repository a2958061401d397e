// SPDX-License-Identifier: MIT
// Stands for the single-selection list box of text rows: fixed row height, an ItemIndex that the
// program writes without raising anything, and a click handler for selections made by the user.
#pragma once

#include <QListWidget>

namespace platform {

class ListBox : public QListWidget {
    Q_OBJECT

public:
    explicit ListBox(QWidget* parent = nullptr);

    // Height of every row, in pixels.
    int itemHeight() const { return itemHeight_; }
    void setItemHeight(int height);

    // Rows: remove all, append one, or take a copy of another list's rows.
    void clearItems();
    void appendItem(const QString& text);
    void assignItems(const ListBox& other);
    QStringList items() const;

    // The selected row, −1 when nothing is selected. Writing selects the row (an index that names
    // no row leaves nothing selected) and raises no event.
    int itemIndex() const;
    void setItemIndex(int index);

signals:
    // Raised whenever the user changes the selection, with the mouse or the keyboard; never for
    // a selection the program writes.
    void userSelected();

protected:
    // The user moves the selection from row to row but never takes it away: Ctrl with a click or
    // with Space, and a click below the last row, leave the selected row as it is.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;

private:
    void selectionChangedByUser();

    int itemHeight_ = 13;
    bool writing_ = false;
};

} // namespace platform
