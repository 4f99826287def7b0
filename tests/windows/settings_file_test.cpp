/*
 * Checks the settings file on a real disk: what reading reports before the file exists, after two
 * replacements and for a folder's path, and where the program keeps the file for the user.
 */
#include "settings/settings_file.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/utf8_path.h"
#include "settings/settings_location.h"
#include "tests/windows/temporary_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// In a folder whose name has characters outside any ANSI code page's.
TEST(WindowsSettingsFile, IsReplacedWholeAndReadBackWithNothingLeftBeside)
{
    const test_support::TemporaryFolder folder("設定 ✓");
    const std::string path = folder.Utf8() + "/Velmora.ini";
    EXPECT_EQ(ReadSettingsFile(path).state, SettingsFileContent::State::Missing);

    // A result that tests false means success. The second text is shorter than the first, so a
    // file overwritten without being cut would still show the first one's tail.
    ASSERT_FALSE(ReplaceSettingsFile(path, "[Setting]\r\nSaveFolder=C:/写真/\r\n"));
    ASSERT_FALSE(ReplaceSettingsFile(path, "[Setting]\r\nSaveFolder=D:/\r\n"));
    const SettingsFileContent read = ReadSettingsFile(path);
    EXPECT_EQ(read.state, SettingsFileContent::State::Read);
    EXPECT_EQ(read.text, "[Setting]\r\nSaveFolder=D:/\r\n");
    EXPECT_EQ(test_support::FileText(folder.Path() / "Velmora.ini"), read.text);
    // The single entry is the settings file, so no helper file remains.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path()), fs::directory_iterator()), 1);
    EXPECT_EQ(ReadSettingsFile(folder.Utf8()).state, SettingsFileContent::State::NotAFile);
}

TEST(WindowsSettingsFile, LivesInTheUsersRoamingApplicationData)
{
    const std::string location = SettingsFileLocation();
    ASSERT_TRUE(location.ends_with("/Halvane/Velmora.ini")) << location;
    // Two steps up drop the file name and the "Halvane" folder. The result is compared as a
    // folder, not as text, so the kind of slash does not matter.
    const fs::path appData = Utf8Path(location).parent_path().parent_path();
    EXPECT_TRUE(fs::equivalent(appData, fs::path(_wgetenv(L"APPDATA")))) << location;
}

}  // namespace
}  // namespace velmora
