// The real program at the end of its session: termination signals, with and
// without a capture in progress, and what they leave on the disk.
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/velmora_session.h"
#include "tests/support/wait_until.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/keysym.h>

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

// Velmora's own temporary files anywhere in the folder.
std::vector<std::string> TemporaryFiles(const fs::path& folder)
{
    std::vector<std::string> found;
    std::error_code error;
    // With the error code, a folder that cannot be opened gives an end iterator, so the result is
    // an empty list and not an exception.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 can match only at the start of the name, which makes this a prefix
        // test.
        if (name.rfind(".velmora-", 0) == 0 || name.rfind(".Velmora.ini.", 0) == 0) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

struct SignalCase {
    const char* name;
    int signal;
};

const SignalCase kSignals[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};

// The home is held by pointer so that a test can put a fresh one in its place each round, while
// the display serves all rounds. The process is local to the round and so ends before its home is
// replaced.
class SessionEndEndToEnd : public testing::Test {
protected:
    // The settings the run's window changes when it stores them: a switch
    // written back as -1, a digit count brought into 1..4.
    static constexpr char kSettingLines[] = "AfterPreview=0\nCopyClip=7\nFileSerNum=9\n";

    // Looks for values that the run itself must have written: the file starts with CopyClip=7 and
    // FileSerNum=9, so -1 and 4 show that it was stored again, the 9 brought down to the upper
    // limit. Left and Top are not among kSettingLines either.
    void ExpectTheRunsSettingsStored(const std::string& what) const
    {
        const std::string text = home->SettingsText();
        for (const char* line : {"Left=", "Top=", "FileHeader=capt_", "CopyClip=-1", "FileSerNum=4"}) {
            EXPECT_NE(text.find(line), std::string::npos) << what << ": " << line << " in\n" << text;
        }
        // Comparing with an empty list makes a failure print the paths that were left behind.
        EXPECT_EQ(TemporaryFiles(home->Root()), std::vector<std::string>{}) << what;
    }

    TestDisplay display;
    std::unique_ptr<VelmoraHome> home = std::make_unique<VelmoraHome>();
};

TEST_F(SessionEndEndToEnd, EachSignalStoresTheSettingsOfTheRun)
{
    for (const SignalCase& c : kSignals) {
        // A new home each round, so that settings stored after one signal cannot pass for those of
        // the next.
        home = std::make_unique<VelmoraHome>();
        home->WriteSettings(home->Captures(), kSettingLines);
        VelmoraProcess velmora(*home, display);
        ASSERT_TRUE(velmora.WaitForMainWindow()) << c.name;
        ASSERT_TRUE(velmora.EndBySignal(c.signal)) << c.name;
        EXPECT_FALSE(velmora.Crashed()) << c.name;
        EXPECT_EQ(velmora.ExitCode(), 0) << c.name;
        ExpectTheRunsSettingsStored(c.name);
        EXPECT_TRUE(home->Messages().empty()) << c.name;
    }
}

TEST_F(SessionEndEndToEnd, AFirstStartMakesNoSettingsFileUntilTheEnd)
{
    VelmoraProcess velmora(*home, display);
    ASSERT_TRUE(velmora.WaitForMainWindow());
    // Nothing was written beforehand, and even the folder of the settings file must not appear
    // while the program runs.
    EXPECT_FALSE(fs::exists(home->SettingsFile().parent_path()));
    ASSERT_TRUE(velmora.EndBySignal(SIGTERM));
    EXPECT_NE(home->SettingsText().find("FileHeader=capt_"), std::string::npos) << home->SettingsText();
}

TEST_F(SessionEndEndToEnd, ASignalDuringCapturesLetsTheOneInProgressEndAndLeavesNothingHalfDone)
{
    const ScreenRect screen = display.ScreenArea();
    // The size of a whole 24-bit BMP, each row padded to 4 bytes: a width of 1366 takes 4098 bytes
    // of pixels, and (32784 + 31) / 32 = 1025 words make it 4100.
    const uintmax_t size = 54 + ((static_cast<uintmax_t>(screen.Width()) * 24 + 31) / 32) * 4 * screen.Height();
    // The signal comes at a different point of the presses' captures each round.
    for (const int delayMilliseconds : {0, 2, 5, 10, 20, 40}) {
        const std::string what = "after " + std::to_string(delayMilliseconds) + " ms";
        home = std::make_unique<VelmoraHome>();
        home->WriteSettings(home->Captures(), kSettingLines);
        VelmoraProcess velmora(*home, display);
        ASSERT_TRUE(velmora.WaitForMainWindow()) << what;
        display.TapKey(XK_Print);
        // Two presses, so that the signal may find one capture in progress and another still to
        // come.
        display.TapKey(XK_Print);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMilliseconds));
        ASSERT_TRUE(velmora.EndBySignal(SIGTERM)) << what;
        EXPECT_FALSE(velmora.Crashed()) << what;
        EXPECT_EQ(velmora.ExitCode(), 0) << what;
        ExpectTheRunsSettingsStored(what);
        for (const fs::directory_entry& entry : fs::directory_iterator(home->Captures())) {
            // How many files there are depends on the moment of the signal, so the count is left
            // open; a file that is there must have its full size.
            EXPECT_EQ(entry.file_size(), size) << what << ": " << entry.path();
        }
    }
}

TEST_F(SessionEndEndToEnd, ASignalWhileACapturesBoxIsOpenClosesTheBoxAndEnds)
{
    // This folder is not made, so the capture cannot be saved and its message box opens.
    home->WriteSettings(home->Root() / "not yet", kSettingLines);
    VelmoraProcess velmora(*home, display);
    ASSERT_TRUE(velmora.WaitForMainWindow());
    display.TapKey(XK_Print);
    // The signal must not be sent before the box is up, or the test would only repeat the plain
    // ending.
    ASSERT_TRUE(velmora.WaitForOtherWindows(1));
    ASSERT_TRUE(velmora.EndBySignal(SIGTERM));
    EXPECT_FALSE(velmora.Crashed());
    EXPECT_EQ(velmora.ExitCode(), 0);
    ExpectTheRunsSettingsStored("box open");
}

TEST_F(SessionEndEndToEnd, ASignalWhileARegionIsBeingChosenCancelsItAndEnds)
{
    // Captures go straight into the root folder, which the search for temporary files walks, so a
    // half-written capture would be found there as well.
    home->WriteSettings(home->Root(), kSettingLines);
    VelmoraProcess velmora(*home, display);
    ASSERT_TRUE(velmora.WaitForMainWindow());
    // Print with Shift opens the selection of a region; it is still open when the signal comes.
    display.TapKey(XK_Print, {XK_Shift_L});
    ASSERT_TRUE(velmora.WaitForPopup()) << "the selection did not open";
    ASSERT_TRUE(velmora.EndBySignal(SIGTERM));
    EXPECT_FALSE(velmora.Crashed());
    EXPECT_EQ(velmora.ExitCode(), 0);
    ExpectTheRunsSettingsStored("region being chosen");
    // A cancelled selection must not save a picture under the first capture's name.
    EXPECT_FALSE(fs::exists(home->Root() / "capt_001.BMP"));
}

}  // namespace
}  // namespace velmora::test_support
