/*
 * Gives a settings test its own temporary folder and helpers to fill it, read it and work in it as
 * another user. SetUp makes the folder and points XDG_CONFIG_HOME into it; a test may move that
 * with UseConfigHome, which StoreFile follows. TearDown deletes the tree and resets the
 * environment.
 */
#include "settings_folder.h"

#include <grp.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/support/child_process.h"

namespace velmora {

void SettingsFolderTest::SetUp() {
    const char* home = std::getenv("HOME");
    home_ = home != nullptr ? home : "";
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-settings-XXXXXX").string();
    // mkdtemp writes the name it chose over the X's in `pattern`.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    UseConfigHome(root_ / "config");
}

void SettingsFolderTest::TearDown() {
    // Tests may leave folders read-only; give them back so they can go.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(root_, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
        // The iterator enters a folder only on the next increment, so its bits are back by then.
        // Links are passed over because permissions follows them and could change a folder outside
        // the tree.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ignored);
        }
    }
    std::filesystem::remove_all(root_, ignored);
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", home_.c_str(), 1);
}

void SettingsFolderTest::UseConfigHome(const std::filesystem::path& folder) {
    configHome_ = folder;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
}

void SettingsFolderTest::WriteStoreFile(const std::string& text) const {
    std::filesystem::create_directories(StoreFile().parent_path());
    std::ofstream(StoreFile(), std::ios::binary) << text;
}

std::string SettingsFolderTest::StoreFileText() const {
    return ReadWholeFile(StoreFile());
}

std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string AsOrdinaryUser(const std::function<std::string()>& work) {
    constexpr uid_t kNobody = 65534;
    return test_support::InChildProcess([&work] {
        // Groups go first: once setuid has given up root, setgroups and setgid would fail. If a
        // step fails, `work` is not run and the text returned shows up in the test's comparison.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            return std::string("cannot leave root");
        }
        return work();
    });
}

}  // namespace velmora
