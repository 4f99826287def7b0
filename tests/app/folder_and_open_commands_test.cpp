/*
 * Drives two buttons of the main window that open a dialog, one choosing the save folder and one
 * choosing a file to open. Each test first registers what to do in the dialog, then clicks; by the
 * time the click returns the dialog has been answered and the result can be read from the window
 * or the fake launcher.
 */
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <fstream>

#include "naming/save_folder_dialog.h"
#include "tests/app/main_window_fixture.h"
#include "tests/dialogs/dialog_fixture.h"

namespace velmora::test_support {
namespace {

using FolderAndOpenCommandsTest = MainWindowTest;

TEST_F(FolderAndOpenCommandsTest, TheSaveFolderButtonPutsTheChosenFolderIntoTheWindow)
{
    TfrmMain& frmMain = MakeWindow();
    QTemporaryDir chosen;
    // Makes sure that the later match comes from the dialog and not from a folder already in the
    // field.
    ASSERT_NE(Control<QLineEdit>(frmMain, "txtSaveFolder").text(), chosen.path());
    OnNextModal([&](QWidget& modal) {
        // The cast to a reference throws if another kind of dialog opens.
        auto& chooser = dynamic_cast<SelectDirectoryDialog&>(modal);
        Control<QLineEdit>(chooser, "txtDirectoryName").setText(chosen.path());
        Control<QPushButton>(chooser, "cmdOK").click();
    });

    Control<QPushButton>(frmMain, "cmdSaveFolder").click();

    EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSaveFolder").text(), chosen.path());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FolderAndOpenCommandsTest, TheOpenChosenCommandOpensTheChosenFileFromTheSaveFolder)
{
    TfrmMain& frmMain = MakeWindow();
    QTemporaryDir folder;
    const std::string file = folder.path().toStdString() + "/capt_007.BMP";
    std::ofstream(file) << "BM";
    mimeAssociations.types[".bmp"] = "image/bmp";
    mimeAssociations.SetCommand("image/bmp", "viewer %f");
    Control<QLineEdit>(frmMain, "txtSaveFolder").setText(folder.path());
    OnNextModal([&](QWidget& modal) {
        auto& dialog = dynamic_cast<QFileDialog&>(modal);
        EXPECT_EQ(dialog.directory().absolutePath(), folder.path());
        dialog.selectFile(QString::fromStdString(file));
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(&dialog, "accept");
    });

    Control<QPushButton>(frmMain, "cmdOpenSelect").click();

    ASSERT_EQ(processLauncher.requests.size(), 1u);
    EXPECT_EQ(processLauncher.requests[0].arguments, (std::vector<std::string>{"viewer", file}));
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace velmora::test_support
