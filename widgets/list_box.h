#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>

namespace velmora {

// Rows of one fixed height, whatever their font would ask for.
class FixedRowHeightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    FixedRowHeightDelegate(int height, QObject* parent);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int height_;
};

// A single-selection, unsorted list whose rows have a fixed height. Once an
// entry is selected one stays selected: the user can choose another, never none.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(int itemHeight, QWidget* parent = nullptr);

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
};

}  // namespace velmora
