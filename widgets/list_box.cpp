/*
 * Adapts the Qt list in two places: a delegate overrides the height of each row, and a filter on
 * selection commands drops those that would leave the list with nothing selected.
 */
#include "widgets/list_box.h"

namespace velmora {

FixedRowHeightDelegate::FixedRowHeightDelegate(int height, QObject* parent)
    : QStyledItemDelegate(parent), height_(height)
{
}

QSize FixedRowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width still comes from the item's content; only the height is replaced.
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
}

ListBox::ListBox(int itemHeight, QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true);
    // The view does not take ownership of a delegate, so the list is made its parent.
    setItemDelegate(new FixedRowHeightDelegate(itemHeight, this));
}

QItemSelectionModel::SelectionFlags ListBox::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    // Ctrl with a click or with Space on the selected entry would unselect it.
    const bool unselects = command.testAnyFlags(QItemSelectionModel::Deselect | QItemSelectionModel::Toggle) ||
                           (command.testFlag(QItemSelectionModel::Clear) && !command.testFlag(QItemSelectionModel::Select));
    // Before the first selection the command passes unchanged, as there is nothing to lose.
    return unselects && selectionModel()->hasSelection() ? QItemSelectionModel::NoUpdate : command;
}

}  // namespace velmora
