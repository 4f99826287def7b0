#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "hotkeys/key_settings_dialog.h"
#include "tests/dialogs/dialog_fixture.h"
#include "widgets/list_box.h"
#include "widgets/radio_group.h"

namespace velmora::test_support {
namespace {

using KeyDialogControlsTest = DialogTest;

QRect PlaceOf(const QWidget& widget)
{
    return widget.geometry();
}

void ClickRow(ListBox& list, int row, Qt::KeyboardModifiers modifiers)
{
    const QRect rectangle = list.visualItemRect(list.item(row));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rectangle.center());
}

TEST_F(KeyDialogControlsTest, GroupsPairEachTargetWithItsCaptionPlaceAndStoredValues)
{
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    struct Group {
        QGroupBox* box;
        RadioGroup* modifiers;
        ListBox* keys;
        QString caption;
        QPoint place;
    };
    const Group groups[] = {
        {dialog.GroupBox1, dialog.fraFullScreen, dialog.lstFullScreen, "スクリーン全体", {8, 8}},
        {dialog.GroupBox2, dialog.fraActiveWindow, dialog.lstActiveWindow, "アクティブウィンドウ", {184, 8}},
        {dialog.GroupBox3, dialog.fraMouseWindow, dialog.lstMouseWindow, "マウスの下のウィンドウ", {360, 8}},
        // Below the three, which keep their places.
        {dialog.GroupBox4, dialog.fraRegion, dialog.lstRegion, "範囲", {8, 128}},
    };
    for (const Group& group : groups) {
        EXPECT_EQ(group.box->title(), group.caption);
        EXPECT_EQ(PlaceOf(*group.box), QRect(group.place, QSize(169, 113))) << group.caption.toStdString();
        EXPECT_EQ(group.modifiers->parentWidget(), group.box);
        EXPECT_EQ(PlaceOf(*group.modifiers), QRect(8, 16, 57, 89));
        EXPECT_EQ(group.keys->parentWidget(), group.box);
        EXPECT_EQ(PlaceOf(*group.keys), QRect(72, 22, 89, 81));
    }
    EXPECT_EQ(PlaceOf(*dialog.cmdOK), QRect(344, 216, 89, 25));
    EXPECT_EQ(PlaceOf(*dialog.cmdCancel), QRect(440, 216, 89, 25));

    // A distinct choice in each group goes to that target's values.
    for (int target = 0; target < 4; ++target) {
        groups[target].keys->setCurrentRow(1 + target);             // F1, F2, F3, F4
        groups[target].modifiers->Button((1 + target) % 4).click();  // Shift, Ctrl, Alt, none
    }
    dialog.cmdOK->click();
    const std::vector<std::string> expected = {
        "Setting/KeyFullScreen=112", "Setting/KeyActiveWindow=113", "Setting/KeyMouseWindow=114", "Setting/KeyRegion=115",
        "Setting/ModFullScreen=4",   "Setting/ModActiveWindow=2",   "Setting/ModMouseWindow=1",   "Setting/ModRegion=0"};
    EXPECT_EQ(StoredValues(), expected);
}

TEST_F(KeyDialogControlsTest, EveryListKeepsExactlyOneEntrySelected)
{
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ListBox& keys = *dialog.lstMouseWindow;
    const int f12 = keys.currentRow();

    ClickRow(keys, f12, Qt::ControlModifier);
    EXPECT_EQ(keys.selectedItems().size(), 1);
    keys.setFocus();
    QTest::keyClick(&keys, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(keys.selectedItems().size(), 1);
    QTest::mouseClick(keys.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, keys.viewport()->height() - 2));
    EXPECT_EQ(keys.selectedItems().size(), 1);

    // Another entry can always be chosen, with Ctrl too.
    ClickRow(keys, 2, Qt::ControlModifier);
    ASSERT_EQ(keys.selectedItems().size(), 1);
    EXPECT_EQ(keys.selectedItems().front()->text(), "F2");

    dialog.cmdOK->click();
    const std::vector<std::string> values = StoredValues();
    EXPECT_NE(std::find(values.begin(), values.end(), "Setting/KeyMouseWindow=113"), values.end());
}

TEST_F(KeyDialogControlsTest, TabVisitsEachGroupAtItsSelectedItemThenItsListThenTheButtons)
{
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    dialog.fraFullScreen->Button(0).setFocus(Qt::TabFocusReason);

    const std::vector<QWidget*> order = {&dialog.fraFullScreen->Button(0),   dialog.lstFullScreen,
                                         &dialog.fraActiveWindow->Button(3), dialog.lstActiveWindow,
                                         &dialog.fraMouseWindow->Button(0),  dialog.lstMouseWindow,
                                         &dialog.fraRegion->Button(1),       dialog.lstRegion,
                                         dialog.cmdOK,                       dialog.cmdCancel,
                                         &dialog.fraFullScreen->Button(0)};
    for (size_t step = 1; step < order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[step]) << "step " << step;
    }

    // A choice made in a group moves the place where Tab enters it.
    dialog.fraMouseWindow->Button(2).click();
    dialog.lstActiveWindow->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.lstActiveWindow, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &dialog.fraMouseWindow->Button(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(dialog.fraMouseWindow->ItemIndex(), 3);
    dialog.lstActiveWindow->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dialog.lstActiveWindow, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &dialog.fraMouseWindow->Button(3));
}

}  // namespace
}  // namespace velmora::test_support
