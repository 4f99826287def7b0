/*
 * Tests choosing a save folder on real folders in a temporary directory. Some tests build the
 * dialog directly, with a canned answer to its question about missing folders. Others call
 * ChooseSaveFolder, which blocks in a modal dialog, so they queue their actions with OnNextModal
 * beforehand. Between them they cover opening and moving in the tree, typed paths, the folder
 * remembered for each drive, creating folders, and failures.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>

#include "naming/drive_folders.h"
#include "naming/reachable_drives.h"
#include "naming/save_folder_dialog.h"
#include "platform/platform_error.h"
#include "tests/dialogs/dialog_fixture.h"
#include "tests/support/control.h"

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

// Holds a folder with one subfolder, "shots", and one file, "note.txt", so that trees, file lists
// and typed names have known results. Tests that use Dialog() share its question counter.
class SaveFolderDialogTest : public DialogTest {
protected:
    void SetUp() override
    {
        // The base version must run too, as it points the config folder at a temporary place.
        DialogTest::SetUp();
        ASSERT_TRUE(folder_.isValid());
        root = fs::path(folder_.path().toStdString());
        fs::create_directories(root / "shots");
        std::ofstream(root / "note.txt") << "x";
    }

    // The dialog answering every confirmation with `answer`, counting the questions.
    SelectDirectoryDialog& Dialog(const std::string& start, bool answer)
    {
        // Replaces any dialog made earlier, so a reference returned before is no longer valid.
        dialog = std::make_unique<SelectDirectoryDialog>(start, driveFolders);
        // Stands in for the real message box, which would block the test until somebody answered
        // it.
        dialog->SetConfirmation([this, answer](QWidget&) {
            ++questions;
            return answer;
        });
        return *dialog;
    }

    // Needs a dialog from Dialog() first, since it works on the current one.
    void TypeAndConfirm(const std::string& text)
    {
        Control<QLineEdit>(*dialog, "txtDirectoryName").setText(QString::fromStdString(text));
        Control<QPushButton>(*dialog, "cmdOK").click();
    }

    fs::path root;
    // Declared before the dialog that is built with it, so it is destroyed after it.
    DriveFolders driveFolders;
    std::unique_ptr<SelectDirectoryDialog> dialog;
    int questions = 0;

private:
    QTemporaryDir folder_;
};

TEST_F(SaveFolderDialogTest, OpensAtTheStartFolderInTheTreesForm)
{
    // The start folder is given with a trailing "/", while the name field below is expected
    // without it.
    SelectDirectoryDialog& chooser = Dialog(root.string() + "/", true);
    EXPECT_EQ(chooser.windowTitle(), "ディレクトリの選択");
    EXPECT_EQ(chooser.size(), QSize(424, 255));
    const QLineEdit& name = Control<QLineEdit>(chooser, "txtDirectoryName");
    EXPECT_EQ(name.text().toStdString(), root.string());
    // The whole name is selected, so typing replaces it.
    EXPECT_EQ(name.selectedText(), name.text());
    const QTreeWidgetItem* opened = Control<QTreeWidget>(chooser, "tvwDirectories").currentItem();
    EXPECT_EQ(opened->text(0).toStdString(), root.filename().string());
    // Only "shots" appears in the tree; "note.txt" is the one entry in the file list.
    ASSERT_EQ(opened->childCount(), 1);
    EXPECT_EQ(opened->child(0)->text(0), "shots");
    EXPECT_EQ(Control<QListWidget>(chooser, "lstFiles").count(), 1);
    EXPECT_FALSE(Control<QListWidget>(chooser, "lstFiles").isEnabled());
    // Unchanged and confirmed, the folder comes back without its trailing "/".
    Control<QPushButton>(chooser, "cmdOK").click();
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.Directory(), root.string());
    EXPECT_EQ(questions, 0);
}

TEST_F(SaveFolderDialogTest, OpeningAFolderInTheTreeMovesThereAndMakesItCurrent)
{
    SelectDirectoryDialog& chooser = Dialog(root.string(), true);
    QTreeWidgetItem* shots = Control<QTreeWidget>(chooser, "tvwDirectories").currentItem()->child(0);
    // Sends the signal of an activated row directly, so the dialog need not be shown or clicked.
    emit Control<QTreeWidget>(chooser, "tvwDirectories").itemActivated(shots, 0);
    EXPECT_EQ(Control<QLineEdit>(chooser, "txtDirectoryName").text().toStdString(), (root / "shots").string());
    // Opening a folder also changes the current folder of the whole process, which later relative
    // paths depend on.
    EXPECT_EQ(QDir::currentPath().toStdString(), (root / "shots").string());
    EXPECT_EQ(chooser.OpenedFolder(), (root / "shots").string());
}

TEST_F(SaveFolderDialogTest, MissingStartFolderOpensTheCurrentFolder)
{
    // Set beforehand, because this is the folder the dialog must fall back on.
    QDir::setCurrent(QString::fromStdString(root.string()));
    SelectDirectoryDialog& chooser = Dialog((root / "gone" / "away").string(), true);
    EXPECT_EQ(chooser.OpenedFolder(), root.string());
}

// One typed path, whether the dialog should ask about it, and the folder it should return.
struct TypedCase {
    const char* name;
    const char* typed;  // relative to the test's folder unless it starts with "/"
    bool asks;
    const char* returned;  // likewise
};

// GoogleTest finds this overload by argument type and prints the case's name instead of its raw
// bytes.
void PrintTo(const TypedCase& typedCase, std::ostream* out)
{
    *out << typedCase.name;
}

class TypedPathTest : public SaveFolderDialogTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedPathTest, ExistingFoldersAreTakenAsTypedAndMissingOnesAsked)
{
    // The path is made absolute under the test's folder: "shots/" becomes root, "/" and "shots/",
    // and is expected back with its last slash kept.
    const std::string typed = root.string() + "/" + GetParam().typed;
    SelectDirectoryDialog& chooser = Dialog(root.string(), true);
    TypeAndConfirm(typed);
    // The answer is always yes here, so the dialog is accepted either way and only the number of
    // questions differs.
    EXPECT_EQ(questions, GetParam().asks ? 1 : 0);
    EXPECT_EQ(chooser.result(), QDialog::Accepted);
    EXPECT_EQ(chooser.Directory(), root.string() + "/" + GetParam().returned);
}

// "note.txt" exists but is not a folder, so the dialog has to ask about it as it does for a
// missing path.
INSTANTIATE_TEST_SUITE_P(Cases, TypedPathTest,
                         ::testing::Values(TypedCase{"Existing", "shots", false, "shots"},
                                           TypedCase{"ExistingWithSlash", "shots/", false, "shots/"},
                                           TypedCase{"Missing", "new/deeper", true, "new/deeper"},
                                           TypedCase{"AnExistingFile", "note.txt", true, "note.txt"}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(SaveFolderDialogTest, RelativeNameIsTakenWithinTheOpenedFolder)
{
    SelectDirectoryDialog& chooser = Dialog(root.string(), true);
    // No question is asked, because the name is looked up inside the opened folder, where "shots"
    // exists.
    TypeAndConfirm("shots");
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(chooser.Directory(), (root / "shots").string());
}

TEST_F(SaveFolderDialogTest, NoKeepsTheDialogOpenWithTheTypedText)
{
    SelectDirectoryDialog& chooser = Dialog(root.string(), false);
    // The dialog must be visible first, or the check that it stays open would prove nothing.
    chooser.show();
    TypeAndConfirm((root / "new").string());
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(Control<QLineEdit>(chooser, "txtDirectoryName").text().toStdString(), (root / "new").string());
}

TEST_F(SaveFolderDialogTest, ADriveReturnsToTheFolderLastOpenedOnItInAnyDialogOverTheSameWindow)
{
    const std::vector<std::string> drives = ReachableDrives();
    const std::string drive = DriveOf(root.string(), drives);
    // Any drive but the root's will do: starting there makes going back to the root's drive a real
    // change.
    const auto other = std::find_if(drives.begin(), drives.end(), [&](const std::string& each) { return each != drive; });
    if (other == drives.end()) {
        GTEST_SKIP() << "one drive only";
    }
    // Used as a row of the drive box, which therefore has to list the drives in the order of
    // ReachableDrives().
    const auto driveIndex = static_cast<int>(std::find(drives.begin(), drives.end(), drive) - drives.begin());
    // The folder the root's drive opens at in a dialog over `window` that starts on another drive.
    const auto driveOpensAt = [&](QWidget& window) {
        std::string opened;
        // Capturing locals by reference works because ChooseSaveFolder returns only after this
        // action has closed the dialog.
        OnNextModal([&](QWidget& modal) {
            auto& chooser = dynamic_cast<SelectDirectoryDialog&>(modal);
            emit Control<QComboBox>(chooser, "cboDrives").activated(driveIndex);
            opened = chooser.OpenedFolder();
            Control<QPushButton>(chooser, "cmdCancel").click();
        });
        // The dialog is cancelled, so no folder comes back; the result of interest is `opened`.
        EXPECT_EQ(ChooseSaveFolder(*other, &window), std::nullopt);
        return opened;
    };
    QWidget window;
    // This dialog is cancelled as well, yet the folder it opened at must be remembered for its
    // drive.
    OnNextModal([](QWidget& modal) { Control<QPushButton>(modal, "cmdCancel").click(); });
    ChooseSaveFolder((root / "shots").string(), &window);

    EXPECT_EQ(driveOpensAt(window), (root / "shots").string());
    QWidget another;
    // The memory belongs to the window: over another one the same drive opens at its top and not
    // at "shots".
    EXPECT_EQ(driveOpensAt(another), drive);
}

TEST_F(SaveFolderDialogTest, ChoosingCreatesTheFolderWithItsParents)
{
    // None of the three levels exists yet, so the parents have to be created too.
    const fs::path wanted = root / "a" / "b" / "c";
    OnNextModal([&](QWidget& modal) {
        auto& chooser = dynamic_cast<SelectDirectoryDialog&>(modal);
        Control<QLineEdit>(chooser, "txtDirectoryName").setText(QString::fromStdString(wanted.string()));
        // The real question, answered with its default button.
        OnNextModal([](QWidget& question) {
            // This action is queued while the chooser is still the active modal, but its timer can
            // fire only once the question runs its own event loop. By then the question is the
            // active one, so the cast holds.
            auto& box = dynamic_cast<QMessageBox&>(question);
            EXPECT_EQ(box.windowTitle(), "確認");
            EXPECT_EQ(box.text(), "指定されたディレクトリが存在しません。作成しますか？");
            // A failed assertion leaves only this lambda, not the test.
            ASSERT_NE(box.defaultButton(), nullptr);
            EXPECT_EQ(box.defaultButton()->text(), "はい(&Y)");
            EXPECT_EQ(box.escapeButton()->text(), "いいえ(&N)");
            box.defaultButton()->click();
        });
        // Blocks until the question is answered, so its answer has to be queued before this click.
        Control<QPushButton>(chooser, "cmdOK").click();
    });
    const auto chosen = ChooseSaveFolder(root.string(), nullptr);
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, wanted.string());
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(SaveFolderDialogTest, FolderThatCannotBeMadeIsStillChosen)
{
    // "note.txt" is a file, so no folder can be created below it.
    const fs::path underAFile = root / "note.txt" / "inside";
    OnNextModal([&](QWidget& modal) {
        auto& chooser = dynamic_cast<SelectDirectoryDialog&>(modal);
        chooser.SetConfirmation([](QWidget&) { return true; });
        Control<QLineEdit>(chooser, "txtDirectoryName").setText(QString::fromStdString(underAFile.string()));
        Control<QPushButton>(chooser, "cmdOK").click();
    });
    // The failure to create the folder is not reported here: the caller gets the path although
    // nothing exists there.
    EXPECT_EQ(ChooseSaveFolder(root.string(), nullptr), underAFile.string());
    EXPECT_FALSE(fs::exists(underAFile));
}

TEST_F(SaveFolderDialogTest, CancelChangesNothing)
{
    OnNextModal([](QWidget& modal) { Control<QPushButton>(modal, "cmdCancel").click(); });
    EXPECT_EQ(ChooseSaveFolder(root.string(), nullptr), std::nullopt);
}

TEST_F(SaveFolderDialogTest, EmptyNameConfirmedIsAnError)
{
    OnNextModal([](QWidget& modal) {
        auto& chooser = dynamic_cast<SelectDirectoryDialog&>(modal);
        // The empty name is confirmed with yes, so that the attempt to create it is reached.
        chooser.SetConfirmation([](QWidget&) { return true; });
        Control<QLineEdit>(chooser, "txtDirectoryName").clear();
        Control<QPushButton>(chooser, "cmdOK").click();
    });
    try {
        ChooseSaveFolder(root.string(), nullptr);
        // Reached only if no exception came out of ChooseSaveFolder.
        FAIL() << "no error";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "ディレクトリを作成できません");
    }
}

TEST_F(SaveFolderDialogTest, DrivesHoldTheRootAndTheHomeFolder)
{
    const auto drives = ReachableDrives();
    ASSERT_GE(drives.size(), 1u);
    EXPECT_EQ(drives[0], "/");
    EXPECT_NE(std::find(drives.begin(), drives.end(), QDir::homePath().toStdString()), drives.end());
    // The home folder lies below "/" as well, so the more specific drive has to win.
    EXPECT_EQ(DriveOf(QDir::homePath().toStdString() + "/x", drives), QDir::homePath().toStdString());
    // "/us" is the start of the text "/usr" but not a folder above it, so a match must end at a
    // path separator.
    EXPECT_EQ(DriveOf("/usr", {"/", "/us"}), "/");
    SelectDirectoryDialog& chooser = Dialog(root.string(), true);
    EXPECT_EQ(Control<QComboBox>(chooser, "cboDrives").count(), static_cast<int>(drives.size()));
}

}  // namespace
}  // namespace velmora::test_support
