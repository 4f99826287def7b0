#pragma once

#include <QListWidget>

namespace velmora {

// A single-selection, unsorted list whose rows have a fixed height.
class ListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ListBox(int itemHeight, QWidget* parent = nullptr);
};

}  // namespace velmora
