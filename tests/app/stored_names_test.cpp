// Save folders and heads whose names are not UTF-8, from the settings to the
// saved file and back into the settings.
#include <filesystem>
#include <map>

#include <QLineEdit>

#include "app/byte_text.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

TEST_F(MainWindowTest, ANameThatIsNotUtf8IsSavedUnderAndStoredByteForByte)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string folder = root.path().toStdString() + "/caf\xe9/";
    fs::create_directory(folder);
    // QTemporaryDir cannot name what lies in a folder whose name is not UTF-8.
    const struct RemovedAtEnd {
        const std::string& path;
        ~RemovedAtEnd() { fs::remove_all(path); }
    } removed{folder};
    WriteStore("[Setting]\nSaveFolder=" + folder + "\nFileHeader=\xe9t\xe9_\nAfterPreview=0\n");

    TfrmMain& frmMain = MakeWindow();
    ShowWindow();
    ASSERT_TRUE(hotkeys.Press(100));
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(folder + "\xe9t\xe9_001.BMP"); }));
    EXPECT_TRUE(boxes.shown.empty());

    // The head edited around its Latin-1 letters, the folder left as it was.
    Control<QLineEdit>(frmMain, "txtSaveFileHead").end(false);
    Control<QLineEdit>(frmMain, "txtSaveFileHead").insert("x");
    frmMain.close();
    const auto values = StoredValues();
    const std::map<std::string, std::string> stored(values.begin(), values.end());
    EXPECT_EQ(stored.at("Setting/SaveFolder"), folder);
    EXPECT_EQ(stored.at("Setting/FileHeader"), "\xe9t\xe9_x");
}

TEST_F(MainWindowTest, AStoredNameEndsAtItsFirstNul)
{
    for (const std::string& line : {std::string("FileHeader=\"shot\\x00_\""), std::string("FileHeader=shot\0_", 17)}) {
        WriteStore("[Setting]\n" + line + "\nSaveFolder=\"/tmp/a\\x00/etc/\"\nAfterPreview=0\n");
        TfrmMain& frmMain = MakeWindow();
        EXPECT_EQ(Control<QLineEdit>(frmMain, "txtSaveFileHead").text(), "shot");
        EXPECT_EQ(Control<QLineEdit>(frmMain, "txtNextSaveFile").text(), "shot001.BMP");
        EXPECT_EQ(BytesFromText(Control<QLineEdit>(frmMain, "txtSaveFolder").text()), "/tmp/a");
        window.reset();
    }
}

}  // namespace
}  // namespace velmora::test_support
