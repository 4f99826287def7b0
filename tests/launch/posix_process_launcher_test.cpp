#include "platform/posix/posix_process_launcher.h"

#include "tests/launch/temporary_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Waits for a file that a started program writes when it is done; the
// program runs on its own, so the test can only watch for its traces.
bool AppearsSoon(const fs::path& path)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(path)) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

bool HasNoChildren()
{
    return waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD;
}

class PosixProcessLauncherTest : public testing::Test {
protected:
    // A program that records its arguments, its working folder and the
    // signals it starts with, then renames the record into place.
    fs::path WriteRecorder(const fs::path& path) const
    {
        test::WriteFile(path,
                        "#!/bin/sh\n"
                        "record='" + (folder.path() / "record").string() + "'\n"
                        "{ echo \"$#\"; printf '%s\\n' \"$@\"; pwd; "
                        // Read by the shell itself: a child would race the shell's own
                        // blocking of signals while it waits.
                        "while read -r name value; do case $name in SigBlk:|SigIgn:) echo \"$name $value\";; esac;"
                        " done < /proc/$$/status; }"
                        " > \"$record.part\"\n"
                        "mv \"$record.part\" \"$record\"\n",
                        0755);
        return path;
    }

    LaunchOutcome Launch(const std::string& executable, const std::string& argument = "capt_001.BMP")
    {
        return launcher.Launch({{executable, argument}, folder.path().string()});
    }

    test::TemporaryFolder folder;
    PosixProcessLauncher launcher;
};

TEST_F(PosixProcessLauncherTest, StartsTheProgramWithItsVerbatimArgumentsInTheWorkingFolder)
{
    const fs::path recorder = WriteRecorder(folder.path() / "bin" / "my viewer");
    const fs::path workingFolder = folder.path() / "work folder";
    fs::create_directory(workingFolder);
    const std::string argument = "/shots/it's a \"capt\" $(touch injected); *.BMP";
    // Signals this process ignores or blocks must not reach the program.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);

    const LaunchOutcome result = launcher.Launch({{recorder.string(), "--single", "", argument}, workingFolder.string()});
    sigaction(SIGPIPE, &previous, nullptr);

    EXPECT_EQ(result, LaunchOutcome::Started);
    EXPECT_TRUE(HasNoChildren());
    ASSERT_TRUE(AppearsSoon(folder.path() / "record"));
    std::istringstream record(test::ReadFile(folder.path() / "record"));
    std::string count, option, empty, received, workedIn, blocked, ignored;
    std::getline(record, count);
    std::getline(record, option);
    std::getline(record, empty);
    std::getline(record, received);
    std::getline(record, workedIn);
    record >> blocked >> blocked >> ignored >> ignored;
    EXPECT_EQ(count, "3");
    EXPECT_EQ(option, "--single");
    EXPECT_EQ(empty, "");
    EXPECT_EQ(received, argument);
    EXPECT_EQ(workedIn, workingFolder.string());
    EXPECT_EQ(std::stoull(blocked, nullptr, 16), 0u);
    EXPECT_EQ(std::stoull(ignored, nullptr, 16) & (1u << (SIGPIPE - 1)), 0u);
    EXPECT_FALSE(fs::exists(workingFolder / "injected"));
}

TEST_F(PosixProcessLauncherTest, LooksABareNameUpInThePath)
{
    const fs::path recorder = WriteRecorder(folder.path() / "recorder.sh");

    // "sh" from PATH runs the recorder, which then sees no argument of its own.
    EXPECT_EQ(Launch("sh", recorder.string()), LaunchOutcome::Started);
    EXPECT_TRUE(AppearsSoon(folder.path() / "record"));
    EXPECT_TRUE(HasNoChildren());
}

TEST_F(PosixProcessLauncherTest, ReportsWhyAProgramCannotStart)
{
    const fs::path root = folder.path();
    test::WriteFile(root / "not-executable", "#!/bin/sh\ntouch ran\n", 0644);
    test::WriteFile(root / "no-format", "neither a program nor a script\n", 0755);
    test::WriteFile(root / "plain-file", "text", 0644);
    fs::create_directory(root / "folder");
    struct Case {
        std::string executable;
        LaunchOutcome result;
    };
    const std::vector<Case> cases = {
        {(root / "missing").string(), LaunchOutcome::FileNotFound},
        {"velmora-no-such-program-anywhere", LaunchOutcome::FileNotFound},
        {(root / "plain-file" / "viewer").string(), LaunchOutcome::PathNotFound},
        {(root / "not-executable").string(), LaunchOutcome::AccessDenied},
        {(root / "folder").string(), LaunchOutcome::AccessDenied},
        {(root / "no-format").string(), LaunchOutcome::BadFormat},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Launch(c.executable), c.result) << c.executable;
    }
    EXPECT_TRUE(HasNoChildren());
    EXPECT_FALSE(fs::exists(root / "ran"));
}

}  // namespace
}  // namespace velmora
