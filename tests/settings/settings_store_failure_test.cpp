/*
 * Drives SettingsStore into failures and checks the error text, the defaults that reads fall back
 * on, and that the file keeps its old content. Obstacles made of permission bits are met through
 * AsOrdinaryUser, whose child process hands back one string, so errors and values are joined into
 * text there. A writer killed part-way shows that a batch lands whole or not at all. The last two
 * tests mount a small tmpfs, which takes root, and are skipped where that fails.
 */
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <vector>

#include "settings_folder.h"

namespace velmora {
namespace {

// Turns a SettingsError into its message so that it can be compared like a value. Other exceptions
// pass through and fail the test.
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

// The close's batch, every value set to `value`.
void WriteWindowBatch(const std::string& file, int32_t value) {
    SettingsStore store(file);
    // Left goes first, and the tests below expect the error of a failing batch to name it or its
    // section, Startup.
    for (const IntegerSetting* setting : {&settings::Left, &settings::Top, &settings::FileSerNum, &settings::FileType,
                                          &settings::PixelFormat}) {
        store.Write(*setting, value);
    }
    store.Write(settings::SaveFolder, "/shots/" + std::to_string(value) + "/");
    store.Write(settings::FileHeader, "capt_" + std::to_string(value));
    // Close is what puts the batch into the file; a store destroyed without it drops the values.
    store.Close();
}

TEST_F(SettingsStoreFailureTest, AFolderThatCannotBeCreatedGivesDefaultsAndFailsTheFirstWrite) {
    // The configuration path runs through a regular file, so no folder can be made there, not even
    // by root.
    std::ofstream(root_ / "blocker") << "a file where a folder should be";
    UseConfigHome(root_ / "blocker" / "config");

    SettingsStore store(StoreFile());
    EXPECT_EQ(store.Read(settings::Left), 20);
    EXPECT_EQ(store.Read(settings::FileHeader), "capt_");
    EXPECT_EQ(ErrorOf([&] { store.Write(settings::Left, 20); }), "キー Startup の作成に失敗しました");
    EXPECT_EQ(ErrorOf([&] { store.Write(settings::CopyClip, true); }), "キー Setting の作成に失敗しました");
}

TEST_F(SettingsStoreFailureTest, AFolderInPlaceOfTheFileGivesDefaultsAndIsLeftAlone) {
    std::filesystem::create_directories(StoreFile() / "inside");

    SettingsStore store(StoreFile());
    EXPECT_EQ(store.Read(settings::FileSerNum), 3);
    EXPECT_EQ(ErrorOf([&] { store.Write(settings::SaveFolder, "/tmp/"); }), "キー Setting の作成に失敗しました");
    EXPECT_TRUE(std::filesystem::is_directory(StoreFile() / "inside"));
}

TEST_F(SettingsStoreFailureTest, AReadOnlyFolderIsWrittenInPlaceWhereTheFileMayBeWritten) {
    struct Case {
        const char* name;
        std::filesystem::perms fileMode;
        std::string outcome;  // the error, or the values read back
    };
    // 0666 against 0444: in a folder that takes no new file, the file's own mode decides whether
    // the values can be stored.
    const Case cases[] = {
        {"writable file", std::filesystem::perms::all & ~std::filesystem::perms::owner_exec &
                              ~std::filesystem::perms::group_exec & ~std::filesystem::perms::others_exec,
         "7 8"},
        {"read-only file", std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                               std::filesystem::perms::others_read,
         "'Left' の設定に失敗しました"},
    };
    // Folders the ordinary user may pass through but not write.
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                            std::filesystem::perms::group_exec | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec);
    for (const auto& [name, fileMode, outcome] : cases) {
        WriteStoreFile("; the user's own notes\n[Startup]\nLeft=5\nTop=6\n");
        const std::filesystem::perms passable = std::filesystem::perms::owner_all |
                                                std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_read | std::filesystem::perms::others_exec;
        std::filesystem::permissions(configHome_, passable);
        // Without write permission on the folder no temporary can be made beside the file, so the
        // write has to go into the file itself. Owner write is taken off too, for runs where the
        // test's own user is the owner.
        std::filesystem::permissions(StoreFile().parent_path(), passable & ~std::filesystem::perms::owner_write);
        std::filesystem::permissions(StoreFile(), fileMode);

        const std::string file = StoreFile();
        EXPECT_EQ(AsOrdinaryUser([&] {
                      const std::string error = ErrorOf([&] {
                          SettingsStore store(file);
                          store.Write(settings::Left, 7);
                          store.Write(settings::Top, 8);
                          store.Close();
                      });
                      if (error != "no error") {
                          return error;
                      }
                      // A second store, so the values come from the file and not from the first
                      // one's memory.
                      const SettingsStore store(file);
                      return std::to_string(store.Read(settings::Left)) + " " + std::to_string(store.Read(settings::Top));
                  }),
                  outcome)
            << name;
        EXPECT_EQ(NamesIn(StoreFile().parent_path()), std::vector<std::string>{"Velmora.ini"}) << name;
        EXPECT_EQ(StoreFileText().rfind("; the user's own notes\n[Startup]\n", 0), 0u) << name;
        std::filesystem::permissions(StoreFile().parent_path(), std::filesystem::perms::owner_all);
    }
}

TEST_F(SettingsStoreFailureTest, AFailureNamesTheFileAndTheSystemsReason) {
    const std::string file = StoreFile();
    const std::string folder = StoreFile().parent_path();
    const std::filesystem::path missing = root_ / "gone" / "velmora.ini";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string message;
        std::string reason;
    };
    const Case cases[] = {
        {"read-only file and folder",
         [&] {
             WriteStoreFile("[Startup]\nLeft=5\n");
             std::filesystem::permissions(StoreFile(), std::filesystem::perms::owner_read |
                                                           std::filesystem::perms::group_read |
                                                           std::filesystem::perms::others_read);
             // 0505 for the folder and 0444 for the file. When the test runs as root, the writer
             // is nobody without root's groups, so the bits for others apply to it.
             std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                                      std::filesystem::perms::others_read |
                                                      std::filesystem::perms::others_exec);
         },
         "'Left' の設定に失敗しました", "設定ファイル " + file + " に書き込めません: " + std::strerror(EACCES)},
        {"link loop",
         [&] {
             std::filesystem::create_directories(folder);
             // Velmora.ini points to other.ini and that back to Velmora.ini, so opening either
             // ends in ELOOP.
             std::filesystem::create_symlink("other.ini", StoreFile());
             std::filesystem::create_symlink("Velmora.ini", StoreFile().parent_path() / "other.ini");
         },
         "'Left' の設定に失敗しました", "設定ファイル " + file + " を読めません: " + std::strerror(ELOOP)},
        {"link into a missing folder",
         [&] {
             std::filesystem::create_directories(folder);
             // The link can be read, but the folder gone/ it leads into is not made; the reason
             // then names the link's target as well as the settings path.
             std::filesystem::create_symlink(missing, StoreFile());
         },
         "キー Startup の作成に失敗しました",
         "設定ファイル " + file + "（リンク先 " + missing.string() + "）に書き込めません: " + std::strerror(ENOENT)},
        {"a file where the folder belongs",
         [&] {
             std::filesystem::create_directories(configHome_);
             // A file takes the settings folder's own path, hence ENOTDIR and a reason about the
             // folder rather than the settings file.
             std::ofstream(folder) << "not a folder";
         },
         "キー Startup の作成に失敗しました", "設定フォルダ " + folder + " を作れません: " + std::strerror(ENOTDIR)},
    };
    // Folders the ordinary user may pass through, for whom permission bits count.
    const std::filesystem::perms passable = std::filesystem::perms::owner_all | std::filesystem::perms::others_read |
                                            std::filesystem::perms::others_exec;
    std::filesystem::permissions(root_, passable);
    for (const Case& c : cases) {
        std::filesystem::create_directories(configHome_);
        std::filesystem::permissions(configHome_, passable);
        c.arrange();
        EXPECT_EQ(AsOrdinaryUser([&] {
                      try {
                          WriteWindowBatch(file, 7);
                      } catch (const SettingsError& error) {
                          return std::string(error.what()) + "|" + error.Reason();
                      }
                      return std::string("no error");
                  }),
                  c.message + "|" + c.reason)
            << c.name;
        // The first case took owner write off the folder, and remove_all needs it to empty the
        // folder when the test is not root.
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(configHome_);
    }
}

TEST_F(SettingsStoreFailureTest, AnUnreadableFileGivesDefaultsAndIsNeverReplaced) {
    WriteStoreFile("[Startup]\nLeft=5\n");
    std::filesystem::permissions(root_, std::filesystem::perms::all);
    std::filesystem::permissions(StoreFile().parent_path(), std::filesystem::perms::all);
    std::filesystem::permissions(configHome_, std::filesystem::perms::all);
    // Writable but not readable, in folders open to everyone: a replacement could be made and
    // would lose Left=5, so the refusal has to come from the store.
    std::filesystem::permissions(StoreFile(), std::filesystem::perms::owner_write | std::filesystem::perms::others_write);
    const std::string file = StoreFile();
    // Left reads as the default 20, not the stored 5, and the error comes from Write itself,
    // before any Close.
    EXPECT_EQ(AsOrdinaryUser([&] {
                  SettingsStore store(file);
                  return std::to_string(store.Read(settings::Left)) + " " +
                         ErrorOf([&] { store.Write(settings::Top, 20); });
              }),
              "20 'Top' の設定に失敗しました");
    EXPECT_EQ(StoreFileText(), "[Startup]\nLeft=5\n");
}

TEST_F(SettingsStoreFailureTest, AKillDuringTheCloseLeavesAllOldOrAllNewValues) {
    // A large file, so that a replacement takes long enough to be cut into.
    WriteStoreFile("; " + std::string(1 << 20, 'x') + "\n");
    WriteWindowBatch(StoreFile(), 0);
    for (int round = 0; round < 12; ++round) {
        int batchesDone[2];
        ASSERT_EQ(pipe(batchesDone), 0);
        const pid_t writer = fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            // Runs until killed, each batch with a higher value, and never returns into the test
            // framework. A byte goes down the pipe after each finished Close.
            for (int32_t value = 1;; ++value) {
                WriteWindowBatch(StoreFile(), value);
                if (write(batchesDone[1], "+", 1) != 1) {
                    _exit(1);
                }
            }
        }
        // With the parent's write end closed, a writer that dies early makes read return 0 and
        // fails the assertion, rather than leaving it waiting.
        close(batchesDone[1]);
        // Killed after one to three whole batches, at a different point of the next one each round.
        char done = 0;
        // Round 4 reads two bytes (4 % 3 = 1, so batches 0 and 1), then waits 2400 microseconds
        // before the kill.
        for (int batch = 0; batch <= round % 3; ++batch) {
            ASSERT_EQ(read(batchesDone[0], &done, 1), 1);
        }
        usleep(static_cast<useconds_t>(round * 600));
        kill(writer, SIGKILL);
        int status = 0;
        // Waits for the writer to be gone, so that the file no longer changes while it is read.
        waitpid(writer, &status, 0);
        close(batchesDone[0]);

        const SettingsStore store(StoreFile());
        const int32_t value = store.Read(settings::Left);
        // Batch 1 was closed before the kill, so the 0 stored ahead of the first round cannot
        // still be there.
        EXPECT_GE(value, 1) << round;
        // The other six values must match Left; a mix would mean that a batch landed in part.
        EXPECT_EQ(store.Read(settings::Top), value) << round;
        EXPECT_EQ(store.Read(settings::FileSerNum), value) << round;
        EXPECT_EQ(store.Read(settings::FileType), value) << round;
        EXPECT_EQ(store.Read(settings::PixelFormat), value) << round;
        EXPECT_EQ(store.Read(settings::SaveFolder), "/shots/" + std::to_string(value) + "/") << round;
        EXPECT_EQ(store.Read(settings::FileHeader), "capt_" + std::to_string(value)) << round;
    }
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
            // A skip ends SetUp and the test body is not run, but TearDown still is; mounted_
            // stays false so that it unmounts nothing.
            GTEST_SKIP() << "cannot mount a tmpfs here";
        }
        mounted_ = true;
        UseConfigHome(mountPoint_);
    }
    void TearDown() override {
        if (mounted_) {
            // Comes before the base TearDown: remove_all cannot delete a folder in use as a mount
            // point, nor anything on a file system made read-only. MNT_DETACH takes the mount away
            // even while something still has it open.
            umount2(mountPoint_.c_str(), MNT_DETACH);
        }
        SettingsFolderTest::TearDown();
    }

    void FillFileSystem() const {
        std::ofstream filler(mountPoint_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        // flush forces each block out of the stream's buffer, so that a full disk shows up as a
        // stream failure and ends the loop. In 64 KiB at most 16 blocks of 4096 bytes fit.
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

    std::filesystem::path mountPoint_;
    bool mounted_ = false;
};

TEST_F(SettingsStoreOnTmpfsTest, AFullDiskFailsTheBatchAndKeepsWhatWasStored) {
    WriteWindowBatch(StoreFile(), 30);
    const std::string before = StoreFileText();
    FillFileSystem();

    EXPECT_EQ(ErrorOf([&] {
                  SettingsStore store(StoreFile());
                  store.Write(settings::Left, 40);
                  store.Write(settings::SaveFolder, std::string(2000, 'd'));
                  store.Close();
              }),
              "'Left' の設定に失敗しました");
    EXPECT_EQ(StoreFileText(), before);
    // The filler lies in the mount's top folder, outside this listing, so a second name here would
    // be a temporary left behind.
    EXPECT_EQ(NamesIn(StoreFile().parent_path()), std::vector<std::string>{"Velmora.ini"});
}

TEST_F(SettingsStoreOnTmpfsTest, AReadOnlyFileSystemFailsTheBatchAndKeepsTheFile) {
    WriteWindowBatch(StoreFile(), 20);
    const std::string before = StoreFileText();
    // Remounted only after the first batch, which has to be able to write. Permission bits do not
    // stop root, but a read-only file system does.
    ASSERT_EQ(mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0) << errno;

    EXPECT_EQ(ErrorOf([&] { WriteWindowBatch(StoreFile(), 40); }), "'Left' の設定に失敗しました");
    EXPECT_EQ(StoreFileText(), before);
}

}  // namespace
}  // namespace velmora
