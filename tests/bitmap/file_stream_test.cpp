// A capture's file against what the folder already holds, the file systems
// it may meet, names at the system's limits and kills at any moment.
#include "capture/file_stream.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "tests/support/child_process.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;
using test_support::NamesIn;

// What the file system offers, from all a local one does down to neither
// unnamed files, nor renaming without replacing, nor hard links (some
// network and FUSE file systems).
enum class Offers { Everything, NoUnnamedFiles, NoRenameWithoutReplacing, NoLinks };

const Offers kEveryFileSystem[] = {Offers::Everything, Offers::NoUnnamedFiles, Offers::NoRenameWithoutReplacing,
                                   Offers::NoLinks};

const char* Describe(Offers offers)
{
    switch (offers) {
    case Offers::Everything:
        return "a local file system";
    case Offers::NoUnnamedFiles:
        return "no unnamed files";
    case Offers::NoRenameWithoutReplacing:
        return "no unnamed files, no rename without replacing";
    case Offers::NoLinks:
        return "no unnamed files, no rename without replacing, no links";
    }
    return "";
}

// Makes this process's calls fail as a file system without them fails them:
// openat with O_TMPFILE (EOPNOTSUPP), renameat2 (EINVAL), linkat (EPERM).
bool RefuseAsIn(Offers offers)
{
    std::vector<sock_filter> program;
    const auto refuse = [&program](long call, int error, uint32_t flagInThirdArgument) {
        program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)));
        const uint8_t toNextCall = flagInThirdArgument != 0 ? 3 : 1;
        program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(call), 0, toNextCall));
        if (flagInThirdArgument != 0) {
            // The low half of the argument on a little-endian machine.
            program.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args) + 2 * sizeof(uint64_t)));
            program.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, flagInThirdArgument, 0, 1));
        }
        program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<uint32_t>(error)));
    };
    if (offers >= Offers::NoUnnamedFiles) {
        refuse(SYS_openat, EOPNOTSUPP, O_TMPFILE & ~O_DIRECTORY);
    }
    if (offers >= Offers::NoRenameWithoutReplacing) {
        refuse(SYS_renameat2, EINVAL, 0);
    }
    if (offers >= Offers::NoLinks) {
        refuse(SYS_linkat, EPERM, 0);
    }
    program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    const sock_fprog filter{static_cast<unsigned short>(program.size()), program.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) == 0;
}

// Runs `work` in a child process on such a file system; returns what it
// reported, or why it could not.
std::string OnFileSystem(Offers offers, const std::function<std::string()>& work)
{
    return test_support::InChildProcess([&] {
        if (!RefuseAsIn(offers)) {
            return std::string("no seccomp filter");
        }
        try {
            return work();
        } catch (const PlatformError& error) {
            return std::string(error.what());
        }
    });
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The paths one after the other, then none.
PathCandidates PathsOf(std::vector<std::string> paths)
{
    return [paths = std::move(paths), next = size_t{0}]() mutable -> std::optional<std::string> {
        if (next == paths.size()) {
            return std::nullopt;
        }
        return paths[next++];
    };
}

std::string Saved(PathCandidates paths, const std::string& content)
{
    FileStream file(std::move(paths));
    file.Write({reinterpret_cast<const uint8_t*>(content.data()), content.size()});
    return file.Commit();
}

class FileStreamTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (Folder() / name).string(); }
    fs::path Folder() const { return folder_.path().toStdString(); }

    QTemporaryDir folder_;
};

TEST_F(FileStreamTest, TheFileTakesTheFirstFreePathOnEveryFileSystemAndReplacesNothing)
{
    std::ofstream(PathOf("capt_001.BMP")) << "earlier";
    fs::create_symlink("nowhere.BMP", PathOf("capt_002.BMP"));
    fs::create_directory(PathOf("capt_003.BMP"));
    for (const Offers offers : kEveryFileSystem) {
        SCOPED_TRACE(Describe(offers));
        const std::vector<std::string> paths{PathOf("capt_001.BMP"), PathOf("capt_002.BMP"), PathOf("capt_003.BMP"),
                                             PathOf("capt_004.BMP")};
        EXPECT_EQ(OnFileSystem(offers, [&] { return Saved(PathsOf(paths), "new capture"); }), PathOf("capt_004.BMP"));
        EXPECT_EQ(ReadFile(PathOf("capt_004.BMP")), "new capture");
        EXPECT_EQ(ReadFile(PathOf("capt_001.BMP")), "earlier");
        EXPECT_EQ(fs::read_symlink(PathOf("capt_002.BMP")), "nowhere.BMP");
        EXPECT_FALSE(fs::exists(PathOf("nowhere.BMP")));
        EXPECT_TRUE(fs::is_empty(PathOf("capt_003.BMP")));

        // With every path taken the first one is named, and nothing is left.
        const std::string taken = OnFileSystem(offers, [&] { return Saved(PathsOf({paths[0], paths[3]}), "x"); });
        EXPECT_EQ(taken, "ファイル " + paths[0] + " を作成できません");
        EXPECT_EQ(ReadFile(PathOf("capt_004.BMP")), "new capture");
        EXPECT_EQ(NamesIn(Folder()), (std::vector<std::string>{"capt_001.BMP", "capt_002.BMP", "capt_003.BMP",
                                                               "capt_004.BMP"}));
        fs::remove(PathOf("capt_004.BMP"));
    }
}

TEST_F(FileStreamTest, APathNearTheSystemsLongestIsTakenOnEveryFileSystem)
{
    // Folders of 254-character names down to a path of PATH_MAX - 1 characters
    // with the file's name: the longest the system takes.
    const std::string name = "capt_001.BMP";
    fs::path folder = Folder();
    while (folder.string().size() + 1 + 255 + 1 + name.size() < PATH_MAX - 1) {
        folder /= std::string(254, 'f');
    }
    folder /= std::string(PATH_MAX - 1 - folder.string().size() - 2 - name.size(), 'g');
    fs::create_directories(folder);
    const std::string path = (folder / name).string();
    ASSERT_EQ(path.size(), size_t{PATH_MAX - 1});
    for (const Offers offers : kEveryFileSystem) {
        SCOPED_TRACE(Describe(offers));
        EXPECT_EQ(OnFileSystem(offers, [&] { return Saved(PathsOf({path}), "long"); }), path);
        EXPECT_EQ(ReadFile(path), "long");
        EXPECT_EQ(NamesIn(folder), std::vector<std::string>{name});
        fs::remove(path);
    }
}

TEST_F(FileStreamTest, AWriteTheFileSystemRefusesLeavesNothing)
{
    // A file size limit stands for a full disk: writes past it fail.
    for (const Offers offers : kEveryFileSystem) {
        SCOPED_TRACE(Describe(offers));
        const std::string report = OnFileSystem(offers, [&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            return Saved(PathsOf({PathOf("capt_001.BMP")}), std::string(5000, 'x'));
        });
        EXPECT_EQ(report, "ストリームへの書き込みエラー");
        EXPECT_TRUE(fs::is_empty(Folder()));
    }
}

// Captures written in pieces that kills meet part-way, each its number in every byte.
std::string CaptureContent(int number)
{
    return std::string(size_t{64} << 10, static_cast<char>('a' + number % 26));
}

std::string CaptureName(int number)
{
    return "capt_" + std::to_string(number) + ".BMP";
}

TEST_F(FileStreamTest, KillsLeaveWholeCapturesOnlyAndTheNextStartSweepsTheirTemporaries)
{
    std::mt19937 random(static_cast<std::mt19937::result_type>(::testing::UnitTest::GetInstance()->random_seed()));
    // Where nothing can rename without replacing or link, the copy into a new
    // name is not atomic: a kill may leave part of a capture there.
    for (const Offers offers : {Offers::Everything, Offers::NoUnnamedFiles, Offers::NoRenameWithoutReplacing}) {
        SCOPED_TRACE(Describe(offers));
        fs::remove_all(Folder());
        fs::create_directory(Folder());
        for (int kill = 0; kill < 40; ++kill) {
            test_support::KillWhileWriting(
                [&](int run) {
                    if (run == 0 && !RefuseAsIn(offers)) {
                        ::_exit(1);
                    }
                    const int number = kill * 100000 + run;
                    const std::string content = CaptureContent(number);
                    FileStream file(PathOf(CaptureName(number)));
                    for (size_t offset = 0; offset < content.size(); offset += 4096) {
                        file.Write({reinterpret_cast<const uint8_t*>(content.data()) + offset, 4096});
                    }
                    file.Commit();
                    // Only the last few stay, for the disk's sake.
                    fs::remove(PathOf(CaptureName(number - 2)));
                },
                random, 30);
        }
        std::vector<std::string> leftovers;
        for (const std::string& name : NamesIn(Folder())) {
            if (name.starts_with("capt_")) {
                EXPECT_EQ(ReadFile(PathOf(name)), CaptureContent(std::stoi(name.substr(5)))) << name;
            } else {
                EXPECT_TRUE(name.starts_with(".velmora-") && name.ends_with(".tmp")) << name;
                EXPECT_NE(offers, Offers::Everything) << "an unnamed file left " << name;
                leftovers.push_back(name);
                test_support::MakeOld(PathOf(name));
            }
        }
        // A temporary of a capture running now, and others' files of the like.
        std::ofstream(PathOf(".velmora-0123456789abcdef.tmp")) << "being written";
        for (const char* name : {".velmora-notours.tmp", ".velmora-0123456789abcdef.tmp.kept"}) {
            std::ofstream(PathOf(name)) << "kept";
            test_support::MakeOld(PathOf(name));
        }
        const std::vector<std::string> before = NamesIn(Folder());

        RemoveLeftoverCaptureFiles(Folder().string());
        std::vector<std::string> expected;
        std::set_difference(before.begin(), before.end(), leftovers.begin(), leftovers.end(),
                            std::back_inserter(expected));
        EXPECT_EQ(NamesIn(Folder()), expected);
    }
}

}  // namespace
}  // namespace velmora
