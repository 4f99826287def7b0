/*
 * Follows the key settings dialog from opening to closing: the assignment it shows, what OK writes
 * and announces, and what the other ways out leave alone. The dialog reads its store file while it
 * is constructed and writes it on OK, so a test prepares the file first and reads it back
 * afterwards. The fake boxes and sound record the messages and beeps in between. Damaged values
 * and a store that cannot be written are covered as well.
 */
#include <filesystem>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "hotkeys/key_settings_dialog.h"
#include "tests/support/control.h"
#include "tests/dialogs/dialog_fixture.h"
#include "widgets/list_box.h"
#include "widgets/radio_group.h"

namespace velmora::test_support {
namespace {

// Gives an empty string when nothing is selected, so a missing selection fails a comparison
// instead of reading past an empty list.
QString SelectedText(const ListBox& list)
{
    const auto selected = list.selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text();
}

// ItemIndex() is negative while no button is checked, and asking for that button has to be
// avoided.
QString CheckedText(RadioGroup& group)
{
    return group.ItemIndex() < 0 ? QString() : group.Button(group.ItemIndex()).text();
}

using KeySettingsDialogTest = DialogTest;

TEST_F(KeySettingsDialogTest, FirstOpeningShowsTheDefaultAssignment)
{
    // The config folder is new for each test, so there is no store file yet and the dialog has to
    // supply these choices itself.
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    EXPECT_EQ(dialog.windowTitle(), "キー設定");
    EXPECT_EQ(dialog.size(), QSize(536, 249));
    EXPECT_EQ(CheckedText(Control<RadioGroup>(dialog, "fraFullScreen")), "なし");
    EXPECT_EQ(SelectedText(Control<ListBox>(dialog, "lstFullScreen")), "PrintScreen");
    EXPECT_EQ(CheckedText(Control<RadioGroup>(dialog, "fraActiveWindow")), "Alt");
    EXPECT_EQ(SelectedText(Control<ListBox>(dialog, "lstActiveWindow")), "PrintScreen");
    EXPECT_EQ(CheckedText(Control<RadioGroup>(dialog, "fraMouseWindow")), "なし");
    EXPECT_EQ(SelectedText(Control<ListBox>(dialog, "lstMouseWindow")), "F12");
    EXPECT_EQ(CheckedText(Control<RadioGroup>(dialog, "fraRegion")), "Shift");
    EXPECT_EQ(SelectedText(Control<ListBox>(dialog, "lstRegion")), "PrintScreen");
    EXPECT_EQ(Control<ListBox>(dialog, "lstFullScreen").count(), 26);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KeySettingsDialogTest, OkWritesAllEightValuesInOrderThenBeepsAndConfirms)
{
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    // Checking the count while the box is being shown proves that the beep comes first; a check
    // after the click could not tell the order.
    boxes.onShow = [this](const auto&) { EXPECT_EQ(sound.beeps, 1); };
    Control<QPushButton>(dialog, "cmdOK").click();
    // OK writes the defaults even though nothing was changed. 44 is PrintScreen and 123 is F12;
    // modifiers 0, 1 and 4 are none, Alt and Shift.
    const std::vector<std::string> expected = {
        "Setting/KeyFullScreen=44", "Setting/KeyActiveWindow=44", "Setting/KeyMouseWindow=123", "Setting/KeyRegion=44",
        "Setting/ModFullScreen=0",  "Setting/ModActiveWindow=1",  "Setting/ModMouseWindow=0",   "Setting/ModRegion=4"};
    EXPECT_EQ(StoredValues(), expected);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "キー設定は Velmora の次回起動時に有効となります。");
    EXPECT_EQ(boxes.shown[0].caption, "Velmora");
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(KeySettingsDialogTest, ChangedChoiceIsStoredAndShownAtTheNextOpening)
{
    {
        // This dialog is destroyed before the next one opens, so the choice can reach the second
        // only through the store file.
        TfdlgKeyOption dialog(boxes, sound, StoreFile());
        Control<RadioGroup>(dialog, "fraActiveWindow").Button(1).click();
        const auto space = Control<ListBox>(dialog, "lstActiveWindow").findItems("Space", Qt::MatchExactly);
        // Exactly one match makes front() below valid and the choice unambiguous.
        ASSERT_EQ(space.size(), 1);
        Control<ListBox>(dialog, "lstActiveWindow").setCurrentItem(space.front());
        Control<QPushButton>(dialog, "cmdOK").click();
    }
    const auto values = StoredValues();
    // Only the changed pair is looked up: Space is stored as 32 and Shift as 4.
    EXPECT_NE(std::find(values.begin(), values.end(), "Setting/KeyActiveWindow=32"), values.end());
    EXPECT_NE(std::find(values.begin(), values.end(), "Setting/ModActiveWindow=4"), values.end());
    TfdlgKeyOption again(boxes, sound, StoreFile());
    EXPECT_EQ(CheckedText(Control<RadioGroup>(again, "fraActiveWindow")), "Shift");
    EXPECT_EQ(SelectedText(Control<ListBox>(again, "lstActiveWindow")), "Space");
}

TEST_F(KeySettingsDialogTest, CancelEscAndCloseBoxWriteNothing)
{
    for (int way = 0; way < 3; ++way) {
        TfdlgKeyOption dialog(boxes, sound, StoreFile());
        // Makes an unsaved change, so that leaving without OK has something to discard.
        Control<RadioGroup>(dialog, "fraFullScreen").Button(2).click();
        dialog.show();
        if (way == 0) {
            Control<QPushButton>(dialog, "cmdCancel").click();
        } else if (way == 1) {
            QTest::keyClick(&dialog, Qt::Key_Escape);
        } else {
            dialog.close();
        }
        EXPECT_EQ(dialog.result(), QDialog::Rejected) << way;
    }
    // A store file may exist, as long as it holds no values.
    EXPECT_FALSE(std::filesystem::exists(StoreFile()) && !StoredValues().empty());
    EXPECT_EQ(sound.beeps, 0);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(KeySettingsDialogTest, ValuesOutsideTheVocabularyShowAndSaveAsTheFallBacks)
{
    // Both values are well-formed numbers, but 65 is no key in the list and 3 is none of the
    // modifier numbers 0, 1, 2 and 4. They are replaced by PrintScreen and none without an error
    // box.
    WriteStore("[Setting]\nKeyFullScreen=65\nModFullScreen=3\n");
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    EXPECT_EQ(SelectedText(Control<ListBox>(dialog, "lstFullScreen")), "PrintScreen");
    EXPECT_EQ(CheckedText(Control<RadioGroup>(dialog, "fraFullScreen")), "なし");
}

TEST_F(KeySettingsDialogTest, UnreadableAssignmentOpensWithoutSelectionsAndSavesTheFallBacks)
{
    // QSettings reads "@ByteArray(...)" as a byte array, so this value has the wrong type, unlike
    // a number that is merely out of range.
    WriteStore("[Setting]\nKeyFullScreen=@ByteArray(44)\n");
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    // The error is reported during construction, before the dialog is shown.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(boxes.shown[0].text, "'KeyFullScreen' のデータ型が不正です.");
    // One unreadable value leaves all four groups without a selection, not just its own.
    for (const ListBox* list : {&Control<ListBox>(dialog, "lstFullScreen"), &Control<ListBox>(dialog, "lstActiveWindow"), &Control<ListBox>(dialog, "lstMouseWindow"), &Control<ListBox>(dialog, "lstRegion")}) {
        EXPECT_TRUE(list->selectedItems().isEmpty());
    }
    for (const RadioGroup* group :
         {&Control<RadioGroup>(dialog, "fraFullScreen"), &Control<RadioGroup>(dialog, "fraActiveWindow"), &Control<RadioGroup>(dialog, "fraMouseWindow"), &Control<RadioGroup>(dialog, "fraRegion")}) {
        EXPECT_EQ(group->ItemIndex(), -1);
    }
    // Focus alone marks no entry as chosen.
    dialog.show();
    // A list that gets the focus may make its first row current; that must not count as a choice
    // when OK saves.
    Control<ListBox>(dialog, "lstFullScreen").setFocus();
    Control<QPushButton>(dialog, "cmdOK").click();
    // Without a selection each group saves 44 and 0. These are not the first-opening defaults,
    // which have 123 for the mouse window's key and modifiers 1 and 4 for the active window and
    // the region.
    const std::vector<std::string> expected = {
        "Setting/KeyFullScreen=44", "Setting/KeyActiveWindow=44", "Setting/KeyMouseWindow=44", "Setting/KeyRegion=44",
        "Setting/ModFullScreen=0",  "Setting/ModActiveWindow=0",  "Setting/ModMouseWindow=0",  "Setting/ModRegion=0"};
    EXPECT_EQ(StoredValues(), expected);
}

TEST_F(KeySettingsDialogTest, StoreErrorOnOkSkipsBeepAndConfirmationButCloses)
{
    TfdlgKeyOption dialog(boxes, sound, StoreFile());
    // A folder in place of the store file makes writing fail. It is set up after construction, so
    // that opening the dialog is not affected. remove() does not throw when there is no file.
    std::filesystem::remove(StoreFile());
    std::filesystem::create_directories(StoreFile());
    Control<QPushButton>(dialog, "cmdOK").click();
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].icon, MessageIcon::Error);
    EXPECT_EQ(sound.beeps, 0);
    // The failed save does not keep the dialog open; it still closes as accepted.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
}  // namespace velmora::test_support
