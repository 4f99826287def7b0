#pragma once

#include <QGroupBox>
#include <QStringList>
#include <vector>

class QButtonGroup;
class QRadioButton;

namespace velmora {

// A framed column of radio buttons of which at most one is selected; the
// selection is an item index, -1 for none. Tab enters the group at its
// selected item (the first while none is); the arrow keys move within it.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    // Any index outside the items clears the selection.
    void SetItemIndex(int index);
    QRadioButton& Button(int index) { return *buttons_.at(static_cast<size_t>(index)); }
    int Count() const { return static_cast<int>(buttons_.size()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void MakeSelectedTheTabStop();

    QButtonGroup* group_;
    std::vector<QRadioButton*> buttons_;
};

}  // namespace velmora
