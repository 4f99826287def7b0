/*
 * Runs DefaultSaveFolderFor against folder trees built on disk and compares the folder it returns.
 * Each case gets a numbered folder under root_, with HOME and XDG_CONFIG_HOME pointed into it
 * before the call. The call itself runs in a child process, as an ordinary user where permission
 * bits have to count. The first test covers the choice among the pictures folders and the home
 * folder, the second when the program's own folder may be used.
 */
#include "settings/default_save_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "settings_folder.h"
#include "tests/support/child_process.h"

namespace velmora {
namespace {

using DefaultSaveFolderTest = SettingsFolderTest;

TEST_F(DefaultSaveFolderTest, AProgramFolderThatCannotBeWrittenGivesThePicturesFolder) {
    struct Case {
        const char* name;
        bool programFolderWritable;
        const char* userDirs;      // the user's user-dirs.dirs, nothing when null
        const char* picturesMade;  // a folder under the home folder that exists
        std::string expected;      // under the home folder
    };
    const Case cases[] = {
        {"a program folder anyone may write, not the user's own", true, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "Bilder", "Bilder/"},
        {"named pictures folder", false, "XDG_DESKTOP_DIR=\"$HOME/Desk\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         "Bilder", "Bilder/"},
        {"usual pictures folder", false, nullptr, "Pictures", "Pictures/"},
        {"named folder missing", false, "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Pictures", ""},
        {"no pictures folder", false, nullptr, nullptr, ""},
    };
    // Mode 0755: others may enter and list a folder but not write it.
    const auto open = std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                      std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                      std::filesystem::perms::others_exec;
    // SetUp's mkdtemp makes root_ with mode 0700, which would stop the ordinary user before
    // reaching a case's folder.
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
        // Set outright, because the modes create_directories gives depend on the umask. Only the
        // program folder varies, 0757 in the first case and 0755 in the others; the rest are 0757
        // throughout.
        for (const auto& folder : {caseRoot, home, program, caseRoot / "config"}) {
            std::filesystem::permissions(folder, programFolderWritable || folder != program
                                                     ? open | std::filesystem::perms::others_write
                                                     : open);
        }
        setenv("HOME", home.c_str(), 1);
        UseConfigHome(caseRoot / "config");

        const std::string programFolder = program.string() + "/";
        // The results are compared as text, so the slash at the end counts. An `expected` of ""
        // stands for the home folder itself with its slash.
        EXPECT_EQ(AsOrdinaryUser([&] { return DefaultSaveFolderFor(programFolder, "/nowhere"); }),
                  home.string() + "/" + expected)
            << name;
    }
}

TEST_F(DefaultSaveFolderTest, AnInstalledCopyNeverSavesIntoItsProgramFolder) {
    struct Case {
        const char* name;
        // The program's folder under the case's root, made by the user who
        // runs it; or an absolute folder of the system's.
        std::string programFolder;
        // False keeps the test's own user. That matters when it is root, which could write
        // /usr/bin/ but still must not get it as its save folder.
        bool asOrdinaryUser;
        bool expectProgramFolder;
    };
    const Case cases[] = {
        {"the user's own build folder", "build/", true, true},
        {"under the install prefix", "prefix/bin/", true, false},
        {"the install prefix's name, not its folder", "prefix-2/bin/", true, true},
        {"the user's ~/.local/bin", "home/.local/bin/", true, false},
        {"someone else's folder that everyone may write", "/tmp/", true, false},
        // Root owns it and may write it.
        {"a system folder, for the user running the tests too", "/usr/bin/", false, false},
    };
    const auto open = std::filesystem::perms::all;
    std::filesystem::permissions(root_, open);
    int caseNumber = 0;
    for (const Case& c : cases) {
        const auto caseRoot = root_ / std::to_string(++caseNumber);
        std::filesystem::create_directories(caseRoot / "home" / "Pictures");
        for (const auto& folder : {caseRoot, caseRoot / "home", caseRoot / "home" / "Pictures"}) {
            std::filesystem::permissions(folder, open);
        }
        setenv("HOME", (caseRoot / "home").c_str(), 1);
        UseConfigHome(caseRoot / "config");
        const std::string programFolder =
            c.programFolder.front() == '/' ? c.programFolder : (caseRoot / c.programFolder).string();
        // The folder is made inside the child so that its owner is the user asking. /tmp/ and
        // /usr/bin/ exist already, and the error code keeps a failure from throwing.
        const auto work = [&] {
            std::error_code error;
            std::filesystem::create_directories(programFolder, error);
            // prefix-2/bin/ lies beside this prefix and begins with the same letters, so the match
            // has to be by whole folder names.
            return DefaultSaveFolderFor(programFolder, (caseRoot / "prefix").string());
        };
        EXPECT_EQ(c.asOrdinaryUser ? AsOrdinaryUser(work) : test_support::InChildProcess(work),
                  c.expectProgramFolder ? programFolder : (caseRoot / "home" / "Pictures/").string())
            << c.name;
    }
}

}  // namespace
}  // namespace velmora
