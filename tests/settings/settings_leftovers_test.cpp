// The settings file's temporaries: never in the way of a path the system
// takes, and swept at the next start when a kill left them.
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "settings_folder.h"
#include "tests/support/child_process.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test_support::NamesIn;
using SettingsLeftoversTest = SettingsFolderTest;

// A settings text of about a megabyte, so that kills meet its writes part-way.
std::string SettingsText(int number) {
    return "[Setting]\nFileHeader=" + std::to_string(number) + "\n; " + std::string(size_t{1} << 20, 'x') + "\n";
}

TEST_F(SettingsLeftoversTest, KilledWritesLeaveWholeSettingsAndTemporariesTheNextStartRemoves) {
    std::mt19937 random(static_cast<std::mt19937::result_type>(::testing::UnitTest::GetInstance()->random_seed()));
    struct Case {
        const char* what;
        std::string fileName;  // the file the settings path stands for, beside it or through a link
        bool linked;
    };
    const Case cases[] = {
        {"the settings file", "Velmora.ini", false},
        {"a link to a file of the longest name", std::string(255, 'n'), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = root_ / (c.linked ? "linked" : "plain");
        const fs::path settings = folder / "Velmora.ini";
        const fs::path file = c.linked ? folder / "elsewhere" / c.fileName : settings;
        fs::create_directories(file.parent_path());
        if (c.linked) {
            fs::create_symlink(file, settings);
        }
        ASSERT_EQ(ReplaceSettingsFile(settings.string(), SettingsText(0)), std::error_code());
        for (int kill = 0; kill < 30; ++kill) {
            test_support::KillWhileWriting(
                [&](int run) { ReplaceSettingsFile(settings.string(), SettingsText(kill * 100000 + run)); }, random, 30);
        }
        const std::string text = ReadWholeFile(file);
        const std::string head = "[Setting]\nFileHeader=";
        ASSERT_EQ(text.rfind(head, 0), 0u);
        EXPECT_EQ(text, SettingsText(std::stoi(text.substr(head.size()))));

        std::vector<std::string> leftovers;
        for (const std::string& name : NamesIn(file.parent_path())) {
            if (name != file.filename() && name != settings.filename()) {
                const std::string start = "." + c.fileName.substr(0, 245) + ".";
                EXPECT_EQ(name.rfind(start, 0), 0u) << name;
                EXPECT_EQ(name.size(), start.size() + 8) << name;
                leftovers.push_back(name);
                test_support::MakeOld(file.parent_path() / name);
            }
        }
        // A write running now, and others' files of the like.
        const std::string start = "." + c.fileName.substr(0, 245) + ".";
        std::ofstream(file.parent_path() / (start + "0123abcd")) << "being written";
        for (const std::string& name : {start + "notours!", start + "0123abcd.bak", std::string(".other.ini.0123abcd")}) {
            std::ofstream(file.parent_path() / name) << "kept";
            test_support::MakeOld(file.parent_path() / name);
        }
        const std::vector<std::string> before = NamesIn(file.parent_path());

        RemoveLeftoverSettingsFiles(settings.string());
        std::vector<std::string> expected;
        std::set_difference(before.begin(), before.end(), leftovers.begin(), leftovers.end(),
                            std::back_inserter(expected));
        EXPECT_EQ(NamesIn(file.parent_path()), expected);
        EXPECT_EQ(ReadWholeFile(file), text);
    }
}

TEST_F(SettingsLeftoversTest, AFileAtTheLongestPathOrNameTheSystemTakesIsReplacedAtOnce) {
    // Folders of 254-character names down to a settings path of PATH_MAX - 1 characters.
    fs::path longFolder = root_;
    while (longFolder.string().size() + 1 + 255 + 1 + 11 < PATH_MAX - 1) {
        longFolder /= std::string(254, 'f');
    }
    longFolder /= std::string(PATH_MAX - 1 - longFolder.string().size() - 2 - 11, 'g');
    struct Case {
        const char* what;
        fs::path settings;
        fs::path file;  // written through a link at the settings path when it differs
    };
    const Case cases[] = {
        {"a path of PATH_MAX - 1 characters", longFolder / "Velmora.ini", longFolder / "Velmora.ini"},
        {"a link to a name of 255 characters", root_ / "Velmora.ini", root_ / "elsewhere" / std::string(255, 'n')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::create_directories(c.file.parent_path());
        if (c.file != c.settings) {
            fs::create_symlink(c.file, c.settings);
        }
        ASSERT_EQ(c.file.string().size() <= PATH_MAX - 1, true);
        // Only the way through a temporary can make a file that does not exist yet.
        ASSERT_FALSE(fs::exists(c.file));
        EXPECT_EQ(ReplaceSettingsFile(c.settings.string(), "[Setting]\nFileHeader=long\n"), std::error_code());
        EXPECT_EQ(ReadWholeFile(c.file), "[Setting]\nFileHeader=long\n");
        EXPECT_EQ(NamesIn(c.file.parent_path()), std::vector<std::string>{c.file.filename().string()});
    }
}

}  // namespace
}  // namespace velmora
