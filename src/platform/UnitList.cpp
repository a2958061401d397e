// SPDX-License-Identifier: MIT
// Stands for the list box of units.
#include "UnitList.h"

#include "FontSubstitutes.h"

#include <QStyledItemDelegate>

namespace platform {

namespace {

// Every row the same fixed height, whatever the font would ask for.
class FixedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width stays what the base delegate measures from the text; only the height is
        // replaced.
        return {QStyledItemDelegate::sizeHint(option, index).width(), UnitList::RowHeight};
    }
};

// Runs a user's event with the flag up, so that the selection it changes raises OnClick.
template <typename Run> void AsUser(bool& flag, Run run) {
    // Putting back the earlier value, not plain false, lets a nested event leave the outer one's
    // flag up.
    const bool before = flag;
    flag = true;
    run();
    flag = before;
}

} // namespace

UnitList::UnitList(QWidget* parent) : QListWidget(parent) {
    InstallFontSubstitutes();
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The view may reuse one row's size for the others, which holds because the delegate gives
    // them one height.
    setUniformItemSizes(true);
    setItemDelegate(new FixedRowDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, QColor(128, 0, 128));
    palette.setColor(QPalette::Window, QColor(128, 0, 128));
    palette.setColor(QPalette::Text, QColor(255, 255, 0));
    setPalette(palette);
    // Qt emits this for the program's changes too, so rowChanged has to tell them apart by
    // byUser_.
    connect(this, &QListWidget::itemSelectionChanged, this, &UnitList::rowChanged);
}

int UnitList::itemIndex() const {
    // Asks the selection, not currentRow(), since a row can be current without being selected.
    const auto selected = selectedItems();
    return selected.isEmpty() ? -1 : row(selected.front());
}

void UnitList::setItemIndex(int index) {
    // An OnClick handler runs with the flag up; lowering it here keeps a write made from the
    // handler from raising OnClick again.
    const bool before = byUser_;
    byUser_ = false;
    if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    } else {
        // Clearing the selection leaves the current row as it was, so that is reset separately;
        // otherwise the arrow keys would go on from the old row.
        clearSelection();
        setCurrentRow(-1);
    }
    byUser_ = before;
}

void UnitList::rowChanged() {
    // Calling an empty std::function would throw, hence the second test.
    if (byUser_ && OnClick) {
        OnClick(this);
    }
}

void UnitList::mousePressEvent(QMouseEvent* event) {
    AsUser(byUser_, [&] { QListWidget::mousePressEvent(event); });
}

void UnitList::mouseMoveEvent(QMouseEvent* event) {
    AsUser(byUser_, [&] { QListWidget::mouseMoveEvent(event); });
}

void UnitList::mouseReleaseEvent(QMouseEvent* event) {
    AsUser(byUser_, [&] { QListWidget::mouseReleaseEvent(event); });
}

void UnitList::keyPressEvent(QKeyEvent* event) {
    AsUser(byUser_, [&] { QListWidget::keyPressEvent(event); });
}

} // namespace platform
