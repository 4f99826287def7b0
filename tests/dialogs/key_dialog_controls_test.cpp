/*
 * Drives the key settings dialog as a user would, by mouse, keyboard and focus, and checks where
 * its controls stand and how they behave. The expected places come from the shared table of four
 * groups, one for each capture target. Controls are looked up by name, and choices are confirmed
 * with OK and read back from the store file, which ties each group to the values it writes.
 */
#include <vector>

#include <QApplication>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "hotkeys/key_settings_dialog.h"
#include "tests/support/control.h"
#include "tests/dialogs/key_dialog_places.h"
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

// Clicks the middle of the row as it is laid out now. The click goes to the viewport, because the
// item rectangles are in its coordinates and it is the widget that receives a list's mouse events.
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
    };
    std::vector<Group> groups;
    for (const key_dialog_places::GroupPlace& place : key_dialog_places::kGroups) {
        Group group{&Control<QGroupBox>(dialog, place.box), &Control<RadioGroup>(dialog, place.modifiers), &Control<ListBox>(dialog, place.keys)};
        EXPECT_EQ(group.box->title(), QString::fromUtf8(place.caption));
        EXPECT_EQ(PlaceOf(*group.box), QRect(place.origin, key_dialog_places::kGroupSize)) << place.caption;
        // The places are relative to the parent, so they mean what the table says only if the
        // group box is the parent.
        EXPECT_EQ(group.modifiers->parentWidget(), group.box);
        EXPECT_EQ(PlaceOf(*group.modifiers), key_dialog_places::kModifiersPlace);
        EXPECT_EQ(group.keys->parentWidget(), group.box);
        EXPECT_EQ(PlaceOf(*group.keys), key_dialog_places::kKeysPlace);
        groups.push_back(group);
    }
    EXPECT_EQ(PlaceOf(Control<QPushButton>(dialog, "cmdOK")), key_dialog_places::kOkPlace);
    EXPECT_EQ(PlaceOf(Control<QPushButton>(dialog, "cmdCancel")), key_dialog_places::kCancelPlace);

    // A distinct choice in each group goes to that target's values.
    for (int target = 0; target < 4; ++target) {
        groups[target].keys->setCurrentRow(1 + target);             // F1, F2, F3, F4
        // The button index is not the stored number: buttons 1, 2, 3 and 0 are stored as 4, 2, 1
        // and 0. For target 0 this clicks button 1, and the file gets ModFullScreen=4. With four
        // different choices, two swapped groups would show up in the values.
        groups[target].modifiers->Button((1 + target) % 4).click();  // Shift, Ctrl, Alt, none
    }
    Control<QPushButton>(dialog, "cmdOK").click();
    // StoredValues keeps the order of the file, so this also fixes that order: the four keys
    // first, then the four modifiers.
    const std::vector<std::string> expected = {
        "Setting/KeyFullScreen=112", "Setting/KeyActiveWindow=113", "Setting/KeyMouseWindow=114", "Setting/KeyRegion=115",
        "Setting/ModFullScreen=4",   "Setting/ModActiveWindow=2",   "Setting/ModMouseWindow=1",   "Setting/ModRegion=0"};
    EXPECT_EQ(StoredValues(), expected);
}

TEST_F(KeyDialogControlsTest, EveryListKeepsExactlyOneEntrySelected)
{
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    dialog.show();
    // The clicks below use row positions, so the window has to be on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ListBox& keys = Control<ListBox>(dialog, "lstMouseWindow");
    // With no store file the list opens on its default entry, F12, so the next click hits the row
    // already selected.
    const int f12 = keys.currentRow();

    // In a list where Ctrl toggles rows, this click would leave nothing selected.
    ClickRow(keys, f12, Qt::ControlModifier);
    EXPECT_EQ(keys.selectedItems().size(), 1);
    keys.setFocus();
    // Ctrl+Space is the keyboard's way to toggle the current row, so it could clear the selection
    // too.
    QTest::keyClick(&keys, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(keys.selectedItems().size(), 1);
    QTest::mouseClick(keys.viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, keys.viewport()->height() - 2));
    EXPECT_EQ(keys.selectedItems().size(), 1);

    // Another entry can always be chosen, with Ctrl too.
    ClickRow(keys, 2, Qt::ControlModifier);
    // Stops here on an empty selection, since front() below needs an entry.
    ASSERT_EQ(keys.selectedItems().size(), 1);
    EXPECT_EQ(keys.selectedItems().front()->text(), "F2");

    Control<QPushButton>(dialog, "cmdOK").click();
    const std::vector<std::string> values = StoredValues();
    // 113 is F2, so what is saved is the entry chosen last and not the F12 shown at the start.
    EXPECT_NE(std::find(values.begin(), values.end(), "Setting/KeyMouseWindow=113"), values.end());
}

TEST_F(KeyDialogControlsTest, TabVisitsEachGroupAtItsSelectedItemThenItsListThenTheButtons)
{
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // QApplication::focusWidget() reports a widget only while the application has an active
    // window.
    QApplication::setActiveWindow(&dialog);
    Control<RadioGroup>(dialog, "fraFullScreen").Button(0).setFocus(Qt::TabFocusReason);

    // The groups are entered at the default modifiers: buttons 0, 3, 0 and 1 for none, Alt, none
    // and Shift. The first stop is repeated at the end to check that Tab wraps round after Cancel.
    const std::vector<QWidget*> order = {&Control<RadioGroup>(dialog, "fraFullScreen").Button(0),   &Control<ListBox>(dialog, "lstFullScreen"),
                                         &Control<RadioGroup>(dialog, "fraActiveWindow").Button(3), &Control<ListBox>(dialog, "lstActiveWindow"),
                                         &Control<RadioGroup>(dialog, "fraMouseWindow").Button(0),  &Control<ListBox>(dialog, "lstMouseWindow"),
                                         &Control<RadioGroup>(dialog, "fraRegion").Button(1),       &Control<ListBox>(dialog, "lstRegion"),
                                         &Control<QPushButton>(dialog, "cmdOK"),                       &Control<QPushButton>(dialog, "cmdCancel"),
                                         &Control<RadioGroup>(dialog, "fraFullScreen").Button(0)};
    for (size_t step = 1; step < order.size(); ++step) {
        // Tab goes to whatever has the focus now, so one wrong stop also shifts the stops after
        // it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[step]) << "step " << step;
    }

    // A choice made in a group moves the place where Tab enters it.
    Control<RadioGroup>(dialog, "fraMouseWindow").Button(2).click();
    // The list just before the group gets the focus, so that a single Tab enters the group.
    Control<ListBox>(dialog, "lstActiveWindow").setFocus(Qt::TabFocusReason);
    QTest::keyClick(&Control<ListBox>(dialog, "lstActiveWindow"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Control<RadioGroup>(dialog, "fraMouseWindow").Button(2));
    // The arrow key both moves the focus and checks the next button, from 2 to 3, so the next Tab
    // must enter at 3.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(Control<RadioGroup>(dialog, "fraMouseWindow").ItemIndex(), 3);
    Control<ListBox>(dialog, "lstActiveWindow").setFocus(Qt::TabFocusReason);
    QTest::keyClick(&Control<ListBox>(dialog, "lstActiveWindow"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &Control<RadioGroup>(dialog, "fraMouseWindow").Button(3));
}

}  // namespace
}  // namespace velmora::test_support
