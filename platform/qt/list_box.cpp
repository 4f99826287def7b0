/*
 * Sets up a plain list whose delegate keeps Qt's row width but replaces the height.
 */
#include "platform/qt/list_box.h"

namespace velmora {

FixedRowHeightDelegate::FixedRowHeightDelegate(int height, QObject* parent)
    : QStyledItemDelegate(parent), height_(height)
{
}

QSize FixedRowHeightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
}

ListBox::ListBox(int itemHeight, QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    // Lets Qt measure one row for all, which suits the delegate's constant height.
    setUniformItemSizes(true);
    // The list does not take ownership of a delegate; having it as parent does.
    setItemDelegate(new FixedRowHeightDelegate(itemHeight, this));
}

}  // namespace velmora
