#include "capture/capture_command.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "tests/fakes/fake_clipboard.h"
#include "tests/fakes/fake_screen_capture.h"
#include "tests/fakes/fake_system_sound.h"
#include "tests/fakes/fake_window_attention.h"
#include "tests/support/offscreen_application.h"

namespace velmora {
namespace {

using Clock = std::chrono::steady_clock;

// A screen of 8 x 6 pixels, pure blue, with an active window of 3 x 2 and no
// window ever under the pointer.
void ArrangeScreen(fakes::FakeScreenCapture& screen)
{
    screen.areas[CaptureTarget::FullScreen] = ScreenRect{0, 0, 8, 6};
    screen.areas[CaptureTarget::ActiveWindow] = ScreenRect{2, 1, 5, 3};
    screen.colour = 0x0000FF;
}

class FakeHost : public CaptureHost {
public:
    ColourDepth CheckedColourDepth() override { return depth; }
    int32_t FileFormatIndex() override { return formatIndex; }
    NextFile NextSaveFile() override
    {
        return {CaptureNames(folder, head, "000", formatIndex == 1 ? "JPG" : "BMP"), number};
    }
    bool CopyClipChecked() override { return copyClip; }
    bool AfterPreviewChecked() override { return false; }
    bool AfterOpenChecked() override { return afterOpen; }
    void SetSizeText(const std::string& text) override { sizeText = text; }
    void SetLastSaveFileText(const std::string& text) override { lastName = text; }
    void AdvanceNextFileNumber(int32_t taken) override
    {
        taken_.push_back(taken);
        number = taken < std::numeric_limits<int32_t>::max() ? taken + 1 : taken;
    }
    // Whether the file was there, and no option had run yet, when the capture said it was saved.
    void CaptureSaved() override
    {
        saved.push_back(std::filesystem::exists(std::filesystem::path(folder) / lastName) && opened.empty());
    }
    void LoadPreview(const std::string&) override {}
    void OpenWithAssociatedApplication(const std::string& path) override { opened.push_back(path); }
    void SetBusyCursor(bool on) override { busy = on; }

    ColourDepth depth = ColourDepth::Bits24;
    int32_t formatIndex = 0;
    std::string folder;
    std::string head = "capt_";
    int32_t number = 1;
    bool copyClip = false;
    bool afterOpen = false;
    std::string sizeText;
    std::string lastName;
    // The numbers the captures took, in order.
    std::vector<int32_t> taken_;
    std::vector<bool> saved;
    std::vector<std::string> opened;
    bool busy = false;
};

class CaptureCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-capture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        host.folder = folder_.string();
        ArrangeScreen(screen);
        screen.onCapture = [this] { busyAtCapture = host.busy; };
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Capture(CaptureTarget target)
    {
        CaptureAndSave(target, host, {screen, sound, clipboard, flash, bmpWriter, jpegWriter});
    }

    // Runs the event loop until the flash has ended; the deadline only bounds a failure.
    void WaitOutFlash()
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (flash.Running() && Clock::now() < deadline) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    // The main window's flash: each step demanded (true) or withdrawn (false).
    std::vector<bool> Flashes() const
    {
        std::vector<bool> flashes;
        for (const auto& step : attention.steps) {
            flashes.push_back(step.window == &mainWindow ? step.demand : !step.demand);
        }
        return flashes;
    }

    std::vector<uint8_t> SavedFile(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    test_support::OffscreenApplication application_;
    QWidget mainWindow;
    fakes::FakeScreenCapture screen;
    fakes::FakeSystemSound sound;
    fakes::FakeClipboard clipboard;
    fakes::FakeWindowAttention attention;
    CaptionFlash flash{attention, mainWindow};
    BmpWriter bmpWriter;
    JpegWriter jpegWriter;
    FakeHost host;
    // The host's busy cursor, as the capture saw it.
    bool busyAtCapture = false;
    std::filesystem::path folder_;
};

TEST_F(CaptureCommandTest, ACompleteCaptureSavesAdvancesBeepsTwiceAndFlashesFourTimes)
{
    host.folder += "/";
    host.afterOpen = true;
    Capture(CaptureTarget::FullScreen);
    // The capture returns once the flash has begun; the event loop runs the rest.
    EXPECT_EQ(Flashes(), std::vector<bool>{true});
    // The event loop's timer paces the switches a quarter second apart.
    EXPECT_EQ(flash.Interval(), std::chrono::milliseconds(250));
    EXPECT_TRUE(busyAtCapture);
    WaitOutFlash();

    const std::vector<uint8_t> file = SavedFile("capt_001.BMP");
    ASSERT_EQ(file.size(), 54u + 8 * 6 * 3);
    EXPECT_EQ(file[54], 0xFF);  // blue, green, red of the first pixel
    EXPECT_EQ(file[55], 0x00);
    EXPECT_EQ(host.sizeText, "8\u00D76");
    EXPECT_EQ(host.lastName, "capt_001.BMP");
    EXPECT_EQ(host.taken_, std::vector<int32_t>{1});
    EXPECT_EQ(host.saved, std::vector<bool>{true});
    EXPECT_EQ(host.opened, std::vector<std::string>{host.folder + "capt_001.BMP"});
    EXPECT_EQ(sound.beeps, 2);
    EXPECT_EQ(Flashes(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(host.busy);
}

TEST_F(CaptureCommandTest, TheActiveWindowIsCapturedAtItsRectangleAndDepth)
{
    host.depth = ColourDepth::Bits4;
    host.copyClip = true;
    Capture(CaptureTarget::ActiveWindow);
    EXPECT_EQ(host.sizeText, "3\u00D72");
    EXPECT_EQ(SavedFile("capt_001.BMP").size(), 118u + 2 * 4);
    EXPECT_EQ(clipboard.last.size(), QSize(3, 2));
}

TEST_F(CaptureCommandTest, ATargetWithoutAWindowEndsQuietlyAfterTheOpeningBeep)
{
    screen.areas.erase(CaptureTarget::ActiveWindow);
    Capture(CaptureTarget::MouseWindow);
    Capture(CaptureTarget::ActiveWindow);
    EXPECT_EQ(screen.requested, (std::vector{CaptureTarget::MouseWindow, CaptureTarget::ActiveWindow}));
    EXPECT_EQ(sound.beeps, 2) << "the opening beep of each";
    EXPECT_TRUE(Flashes().empty());
    EXPECT_TRUE(host.taken_.empty());
    EXPECT_TRUE(host.saved.empty());
    EXPECT_TRUE(host.sizeText.empty());
    EXPECT_FALSE(host.busy);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(CaptureCommandTest, ATargetTheDesktopCannotCaptureIsRefusedWithItsReasonBeforeTheCaptureStarts)
{
    screen.capabilities.Refuse(CaptureTarget::MouseWindow, "このデスクトップはマウスの下のウィンドウを Velmora に知らせません");
    std::string message;
    try {
        Capture(CaptureTarget::MouseWindow);
    } catch (const PlatformError& error) {
        message = error.what();
    }
    EXPECT_EQ(message, "このデスクトップはマウスの下のウィンドウを Velmora に知らせません");
    EXPECT_TRUE(screen.requested.empty());
    EXPECT_EQ(sound.beeps, 0);
    EXPECT_FALSE(host.busy);

    Capture(CaptureTarget::FullScreen);
    EXPECT_EQ(host.lastName, "capt_001.BMP") << "the other targets are captured";
}

TEST_F(CaptureCommandTest, AFileThatCannotBeCreatedStopsTheCaptureWithItsFullPath)
{
    host.folder += "/Nowhere";
    bool busyWhenReported = true;
    std::string message;
    try {
        Capture(CaptureTarget::FullScreen);
    } catch (const PlatformError& error) {
        busyWhenReported = host.busy;
        message = error.what();
    }
    EXPECT_EQ(message, "ファイル " + host.folder + "/capt_001.BMP を作成できません");
    EXPECT_FALSE(busyWhenReported);
    EXPECT_EQ(host.sizeText, "8\u00D76");
    EXPECT_TRUE(host.taken_.empty());
    EXPECT_TRUE(host.saved.empty());
    EXPECT_TRUE(host.lastName.empty());
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_TRUE(Flashes().empty());
}

TEST_F(CaptureCommandTest, AnEmptyRectangleSavesAnEmptyFileInEitherFormat)
{
    screen.areas[CaptureTarget::ActiveWindow] = ScreenRect{4, 4, 4, 4};
    Capture(CaptureTarget::ActiveWindow);
    host.formatIndex = 1;
    Capture(CaptureTarget::ActiveWindow);
    EXPECT_EQ(host.sizeText, "0\u00D70");
    EXPECT_TRUE(std::filesystem::exists(folder_ / "capt_001.BMP"));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "capt_001.BMP"), 0u);
    EXPECT_EQ(std::filesystem::file_size(folder_ / "capt_002.JPG"), 0u);
    EXPECT_EQ(host.taken_, (std::vector<int32_t>{1, 2}));
}

TEST_F(CaptureCommandTest, AJpegCaptureIsTheSameFileWhetherOrNotTheClipboardTakesTheBitmap)
{
    // Without the clipboard copy the encoder reads the screen's rows; with it, the bitmap's.
    host.formatIndex = 1;
    Capture(CaptureTarget::FullScreen);
    host.copyClip = true;
    Capture(CaptureTarget::FullScreen);
    EXPECT_FALSE(SavedFile("capt_001.JPG").empty());
    EXPECT_EQ(SavedFile("capt_001.JPG"), SavedFile("capt_002.JPG"));
    EXPECT_EQ(clipboard.last.size(), QSize(8, 6));
}

TEST_F(CaptureCommandTest, AJpegCaptureShowsTheColoursOfItsDepth)
{
    // A colour that every depth below 24 bits moves by more than the encoder's error.
    screen.colour = 0x1F8017;
    host.formatIndex = 1;
    const struct {
        ColourDepth depth;
        QRgb shown;
    } cases[] = {
        {ColourDepth::Bits24, 0x1F8017},
        {ColourDepth::Bits16, 0x188210},  // the top 5, 6 and 5 bits, widened
        {ColourDepth::Bits8, 0x008000},   // the nearest halftone entry
        {ColourDepth::Bits4, 0x008000},   // the nearest of the sixteen colours
    };
    for (const auto& c : cases) {
        host.depth = c.depth;
        Capture(CaptureTarget::FullScreen);
        const std::vector<uint8_t> file = SavedFile(host.lastName);
        const QImage decoded = QImage::fromData(file.data(), static_cast<int>(file.size()), "JPG");
        ASSERT_EQ(decoded.size(), QSize(8, 6)) << BitsPerPixel(c.depth) << " bits";
        const QRgb pixel = decoded.pixel(4, 3);
        EXPECT_NEAR(qRed(pixel), qRed(c.shown), 2) << BitsPerPixel(c.depth) << " bits";
        EXPECT_NEAR(qGreen(pixel), qGreen(c.shown), 2) << BitsPerPixel(c.depth) << " bits";
        EXPECT_NEAR(qBlue(pixel), qBlue(c.shown), 2) << BitsPerPixel(c.depth) << " bits";
    }
}

TEST_F(CaptureCommandTest, ABmpCaptureIsTheSameFileWhetherOrNotTheClipboardTakesTheBitmap)
{
    // Without the clipboard copy the rows go from the screen to the file; with it, through the bitmap.
    for (ColourDepth depth : {ColourDepth::Bits24, ColourDepth::Bits4}) {
        host.depth = depth;
        host.copyClip = false;
        Capture(CaptureTarget::FullScreen);
        const std::string direct = host.lastName;
        host.copyClip = true;
        Capture(CaptureTarget::FullScreen);
        EXPECT_FALSE(SavedFile(direct).empty());
        EXPECT_EQ(SavedFile(direct), SavedFile(host.lastName)) << BitsPerPixel(depth) << " bits";
    }
}

TEST_F(CaptureCommandTest, ANameTakenAfterItWasChosenGivesTheCaptureTheNextFreeOne)
{
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    const std::string largest = "capt_" + std::to_string(kLargest) + ".BMP";
    struct Case {
        const char* what;
        int32_t number;  // the one the window chose
        std::vector<std::string> takenMeanwhile;
        std::string saved;  // empty: none, and the message names the name chosen
    };
    const Case cases[] = {
        {"one taken", 1, {"capt_001.BMP"}, "capt_002.BMP"},
        {"a run taken, by a file, a link and a folder", 5, {"capt_005.BMP", "capt_006.BMP", "capt_007.BMP"},
         "capt_008.BMP"},
        {"the largest free", kLargest, {}, largest},
        {"the largest taken: none after it", kLargest, {largest}, ""},
        {"the largest taken after others", kLargest - 1, {"capt_" + std::to_string(kLargest - 1) + ".BMP", largest},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        host.number = c.number;
        host.taken_.clear();
        host.lastName.clear();
        for (size_t i = 0; i < c.takenMeanwhile.size(); ++i) {
            const std::filesystem::path taken = folder_ / c.takenMeanwhile[i];
            if (i == 1) {
                std::filesystem::create_symlink("elsewhere", taken);
            } else if (i == 2) {
                std::filesystem::create_directory(taken);
            } else {
                std::ofstream(taken) << "earlier";
            }
        }
        std::string message;
        try {
            Capture(CaptureTarget::FullScreen);
        } catch (const PlatformError& error) {
            message = error.what();
        }
        if (c.saved.empty()) {
            EXPECT_EQ(message, "ファイル " + (folder_ / c.takenMeanwhile.front()).string() + " を作成できません");
            EXPECT_TRUE(host.taken_.empty());
        } else {
            EXPECT_EQ(message, "");
            EXPECT_EQ(host.lastName, c.saved);
            EXPECT_EQ(SavedFile(c.saved).size(), 54u + 8 * 6 * 3);
            EXPECT_EQ(host.taken_, std::vector<int32_t>{std::stoi(c.saved.substr(5))});
        }
        if (!c.takenMeanwhile.empty()) {
            EXPECT_EQ(SavedFile(c.takenMeanwhile.front()), std::vector<uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}),
                  static_cast<std::ptrdiff_t>(c.takenMeanwhile.size() + (c.saved.empty() ? 0 : 1)));
    }
}

}  // namespace
}  // namespace velmora
