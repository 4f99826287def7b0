#include "settings/default_save_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "settings_folder.h"

namespace velmora {
namespace {

using DefaultSaveFolderTest = SettingsFolderTest;

TEST_F(DefaultSaveFolderTest, AProgramFolderThatCannotBeWrittenGivesThePicturesFolder) {
    struct Case {
        const char* name;
        bool programFolderWritable;
        const char* userDirs;      // the user's user-dirs.dirs, nothing when null
        const char* picturesMade;  // a folder under the home folder that exists
        std::string expected;      // under the home folder, or "program" for the program's folder
    };
    const Case cases[] = {
        {"writable program folder", true, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder", "program"},
        {"named pictures folder", false, "XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "Bilder", "Bilder/"},
        {"usual pictures folder", false, nullptr, "Pictures", "Pictures/"},
        {"named folder missing", false, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Pictures", ""},
        {"no pictures folder", false, nullptr, nullptr, ""},
    };
    const auto open = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec;
    std::filesystem::permissions(root_, open);
    int caseNumber = 0;
    for (const auto& [name, programFolderWritable, userDirs, picturesMade, expected] : cases) {
        const auto caseRoot = root_ / std::to_string(++caseNumber);
        const auto home = caseRoot / "home";
        const auto program = caseRoot / "bin";
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(program);
        std::filesystem::create_directories(caseRoot / "config");
        if (userDirs != nullptr) {
            std::ofstream(caseRoot / "config" / "user-dirs.dirs") << userDirs;
        }
        if (picturesMade != nullptr) {
            std::filesystem::create_directories(home / picturesMade);
        }
        for (const auto& folder : {caseRoot, home, program, caseRoot / "config"}) {
            std::filesystem::permissions(folder, programFolderWritable || folder != program
                                                     ? open | std::filesystem::perms::others_write
                                                     : open);
        }
        setenv("HOME", home.c_str(), 1);
        UseConfigHome(caseRoot / "config");

        const std::string programFolder = program.string() + "/";
        EXPECT_EQ(AsOrdinaryUser([&] { return DefaultSaveFolderFor(programFolder); }),
                  expected == "program" ? programFolder : home.string() + "/" + expected)
            << name;
    }
}

}  // namespace
}  // namespace velmora
