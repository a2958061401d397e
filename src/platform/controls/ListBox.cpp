// SPDX-License-Identifier: MIT
#include "platform/controls/ListBox.h"

#include <QScopedValueRollback>

namespace platform {

// Wraps a single-selection list so that its signal userSelected follows the user's choices and not
// the program's writes. Methods that change rows or selection hold writing_ true while they work;
// selectionChangedByUser, run on each selection change, emits only when it is false.
ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemSelectionChanged, this, &ListBox::selectionChangedByUser);
}

void ListBox::setItemHeight(int height) {
    itemHeight_ = height;
    for (int row = 0; row < count(); ++row) {
        item(row)->setSizeHint(QSize(-1, itemHeight_));
    }
}

void ListBox::clearItems() {
    const QScopedValueRollback guard(writing_, true);
    clear();
}

void ListBox::appendItem(const QString& text) {
    const QScopedValueRollback guard(writing_, true);
    // Given the list as parent, the item adds itself as the last row and belongs to the list.
    auto* row = new QListWidgetItem(text, this);
    row->setSizeHint(QSize(-1, itemHeight_));
}

void ListBox::assignItems(const ListBox& other) {
    clearItems();
    for (const QString& text : other.items()) {
        appendItem(text);
    }
}

QStringList ListBox::items() const {
    QStringList texts;
    texts.reserve(count());
    for (int row = 0; row < count(); ++row) {
        texts.append(item(row)->text());
    }
    return texts;
}

int ListBox::itemIndex() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void ListBox::setItemIndex(int index) {
    const QScopedValueRollback guard(writing_, true);
    // With three rows, 0 to 2 select; -1 or 3 clears.
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        clearSelection();
        // The current row is kept apart from the selection, so clearing one leaves the other.
        setCurrentItem(nullptr);
    }
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // A click on empty space or a Ctrl+click on the selected row would otherwise leave nothing
    // selected; NoUpdate keeps the selection as it is.
    if (!index.isValid() ||
        command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

void ListBox::selectionChangedByUser() {
    if (!writing_) {
        emit userSelected();
    }
}

} // namespace platform
