/*
 * Builds the radio buttons from a list of captions and lets the button group hold the selection,
 * with each button's id equal to its item index. Whenever the selection changes, the focus
 * policies are reset so that a single button takes part in the Tab order.
 */
#include "widgets/radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace velmora {

RadioGroup::RadioGroup(const QStringList& items, QWidget* parent)
    : QGroupBox(parent), group_(new QButtonGroup(this))
{
    for (int index = 0; index < items.size(); ++index) {
        auto* button = new QRadioButton(items[index], this);
        // The group reports id -1 when nothing is checked, which is the value ItemIndex returns
        // for none.
        group_->addButton(button, index);
        buttons_.push_back(button);
    }
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        // A change reports both the button switched off and the one switched on; only the latter
        // moves the tab stop.
        if (checked) {
            MakeSelectedTheTabStop();
        }
    });
    MakeSelectedTheTabStop();
}

void RadioGroup::MakeSelectedTheTabStop()
{
    const int tabStop = ItemIndex() < 0 ? 0 : ItemIndex();
    for (int index = 0; index < Count(); ++index) {
        Button(index).setFocusPolicy(index == tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

int RadioGroup::ItemIndex() const
{
    return group_->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    if (index >= 0 && index < Count()) {
        Button(index).setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked; lift that for the moment.
    group_->setExclusive(false);
    for (QRadioButton* button : buttons_) {
        button->setChecked(false);
    }
    group_->setExclusive(true);
    // Unchecking doesn't reach the handler's update, so the first item is made the tab stop here.
    MakeSelectedTheTabStop();
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    // Also prevents a division by zero below.
    if (buttons_.empty()) {
        return;
    }
    // One column below the space a caption would take, the rows sharing the
    // height evenly and the remainder split above and below.
    const int textHeight = fontMetrics().height();
    const int rowsSpace = height() - textHeight - 5;
    const int rows = Count();
    const int rowHeight = rowsSpace / rows;
    // Height 107, text height 15 and four rows: 87 pixels give rows of 21 with 3 over, and the
    // first starts at 16 + 1 = 17.
    const int topMargin = textHeight + 1 + (rowsSpace % rows) / 2;
    for (int index = 0; index < rows; ++index) {
        Button(index).setGeometry(8, topMargin + index * rowHeight, width() - 10, rowHeight);
    }
}

}  // namespace velmora
