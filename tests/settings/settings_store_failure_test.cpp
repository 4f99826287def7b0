#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <functional>
#include <vector>

#include "settings_folder.h"

namespace velmora {
namespace {

std::string ErrorOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const SettingsError& error) {
        return error.what();
    }
    return "no error";
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

using SettingsStoreFailureTest = SettingsFolderTest;

TEST_F(SettingsStoreFailureTest, AFolderThatCannotBeCreatedGivesDefaultsAndFailsTheFirstWrite) {
    std::ofstream(root_ / "blocker") << "a file where a folder should be";
    UseConfigHome(root_ / "blocker" / "config");

    SettingsStore store;
    EXPECT_EQ(store.ReadInteger("Startup", "Left", 20), 20);
    EXPECT_EQ(store.ReadString("Setting", "FileHeader", "capt_"), "capt_");
    EXPECT_EQ(ErrorOf([&] { store.WriteInteger("Startup", "Left", 20); }), "キー Startup の作成に失敗しました");
    EXPECT_EQ(ErrorOf([&] { store.WriteBool("Setting", "CopyClip", true); }), "キー Setting の作成に失敗しました");
}

TEST_F(SettingsStoreFailureTest, AFolderInPlaceOfTheFileGivesDefaultsAndIsLeftAlone) {
    std::filesystem::create_directories(StoreFile() / "inside");

    SettingsStore store;
    EXPECT_EQ(store.ReadInteger("Setting", "FileSerNum", 3), 3);
    EXPECT_EQ(ErrorOf([&] { store.WriteString("Setting", "SaveFolder", "/tmp/"); }), "キー Setting の作成に失敗しました");
    EXPECT_TRUE(std::filesystem::is_directory(StoreFile() / "inside"));
}

TEST_F(SettingsStoreFailureTest, AReadOnlyFolderFailsTheWriteAndKeepsTheFile) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root; the read-only mount case covers this";
    }
    WriteStoreFile("[Startup]\nLeft=5\n");
    std::filesystem::permissions(StoreFile().parent_path(), std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_exec);
    SettingsStore store;
    EXPECT_EQ(ErrorOf([&] { store.WriteInteger("Startup", "Left", 20); }), "'Left' の設定に失敗しました");
    EXPECT_EQ(store.ReadInteger("Startup", "Left", 20), 5);
}

TEST_F(SettingsStoreFailureTest, AnUnreadableFileGivesDefaultsAndIsNeverReplaced) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "permission bits do not stop root";
    }
    WriteStoreFile("[Startup]\nLeft=5\n");
    std::filesystem::permissions(StoreFile(), std::filesystem::perms::owner_write);
    SettingsStore store;
    EXPECT_EQ(store.ReadInteger("Startup", "Left", 20), 20);
    EXPECT_EQ(ErrorOf([&] { store.WriteInteger("Startup", "Top", 20); }), "'Top' の設定に失敗しました");
    std::filesystem::permissions(StoreFile(), std::filesystem::perms::owner_read);
    EXPECT_EQ(StoreFileText(), "[Startup]\nLeft=5\n");
}

// A small file system of its own, so that it can be filled or made read-only.
class SettingsStoreOnTmpfsTest : public SettingsFolderTest {
protected:
    void SetUp() override {
        SettingsFolderTest::SetUp();
        mountPoint_ = root_ / "mnt";
        std::filesystem::create_directory(mountPoint_);
        // A private mount namespace, so that nothing stays mounted if the test dies.
        if (geteuid() != 0 || unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=64k") != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here";
        }
        mounted_ = true;
        UseConfigHome(mountPoint_);
    }
    void TearDown() override {
        if (mounted_) {
            umount2(mountPoint_.c_str(), MNT_DETACH);
        }
        SettingsFolderTest::TearDown();
    }

    void FillFileSystem() const {
        std::ofstream filler(mountPoint_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

    std::filesystem::path mountPoint_;
    bool mounted_ = false;
};

TEST_F(SettingsStoreOnTmpfsTest, AFullDiskFailsTheWriteAndKeepsWhatWasStored) {
    SettingsStore store;
    store.WriteInteger("Startup", "Left", 20);
    store.WriteInteger("Startup", "Top", 30);
    const std::string before = StoreFileText();
    FillFileSystem();

    EXPECT_EQ(ErrorOf([&] { store.WriteString("Setting", "SaveFolder", std::string(2000, 'd')); }),
              "'SaveFolder' の設定に失敗しました");
    EXPECT_EQ(StoreFileText(), before);
    EXPECT_EQ(NamesIn(StoreFile().parent_path()), std::vector<std::string>{"Velmora.ini"});
    EXPECT_EQ(store.ReadInteger("Startup", "Top", 20), 30);
}

TEST_F(SettingsStoreOnTmpfsTest, AReadOnlyFileSystemFailsTheWriteAndKeepsTheFile) {
    SettingsStore store;
    store.WriteInteger("Startup", "Left", 20);
    const std::string before = StoreFileText();
    ASSERT_EQ(mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << errno;

    EXPECT_EQ(ErrorOf([&] { store.WriteInteger("Startup", "Left", 40); }), "'Left' の設定に失敗しました");
    EXPECT_EQ(StoreFileText(), before);
    EXPECT_EQ(store.ReadInteger("Startup", "Left", 0), 20);
}

}  // namespace
}  // namespace velmora
