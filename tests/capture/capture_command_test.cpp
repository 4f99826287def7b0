/*
 * Runs a capture from press to closing beep against fake screen, sound, clipboard, selection and
 * notification parts, while the files are really written to a temporary folder. The fixture's
 * press first captures and saves, then, only if a file was saved, runs the after-capture options
 * and moves the number on. What was beeped, launched or flashed is read back from the fakes, and
 * the files from the folder. The window flash runs on Qt timers, so a test that checks its later
 * steps must first let the event loop run.
 */
#include "capture/capture_command.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "app/caption_flash.h"
#include "app/preview_image.h"
#include "tests/fakes/fake_application_activator.h"
#include "tests/fakes/fake_clipboard.h"
#include "tests/fakes/fake_desktop_notifications.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_mime_associations.h"
#include "tests/fakes/fake_process_launcher.h"
#include "tests/fakes/fake_region_selection.h"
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
    // A rectangle is left, top, right, bottom, with the last two exclusive: {2, 1, 5, 3} is 5 - 2
    // = 3 wide and 3 - 1 = 2 high. A target left out of the map, as MouseWindow is here, is how
    // the fake says there is no such window.
    screen.areas[CaptureTarget::FullScreen] = ScreenRect{0, 0, 8, 6};
    screen.areas[CaptureTarget::ActiveWindow] = ScreenRect{2, 1, 5, 3};
    screen.colour = 0x0000FF;
}

// Qt keeps override cursors on a stack, so this stays true until every one that was set has been
// restored. A single unbalanced set on some path is enough to show up here.
bool Busy()
{
    return QApplication::overrideCursor() != nullptr;
}

class CaptureCommandTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The test's name keeps the folders of different tests apart. The seed can be the same
        // from one run to the next, so it is the removal below that ensures an empty start; a file
        // left by an interrupted run would push the first capture past capt_001.
        folder_ = std::filesystem::temp_directory_path() /
                  ("velmora-capture-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        // The string is the option a test may bend, with a trailing slash or a folder that does
        // not exist. The path folder_ stays as it is, so reading files back and cleaning up do not
        // depend on it.
        folder = folder_.string();
        ArrangeScreen(screen);
        // The cursor is sampled from inside the fake's capture, because by the time the command
        // returns it should be normal again.
        screen.onCapture = [this] { busyAtCapture = Busy(); };
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // One press as the main window runs it: the capture with the options of
    // the moment; once its file's name counts as used, the after-capture
    // options. The failure of either is the result's.
    CaptureResult Capture(CaptureTarget target)
    {
        // The extension is passed separately from the format, so the two must be kept in step
        // here; the command is given both.
        const std::string extension =
            format == FileFormat::Jpeg ? "JPG" : (format == FileFormat::Png ? "PNG" : "BMP");
        // The pattern "000" is the least width of the number: 1 gives capt_001.BMP, while the
        // largest 32-bit number is written with all its digits.
        CaptureResult result = command.CaptureAndSave(
            {target, {CaptureNames(folder, "capt_", "000", extension), number}, format, depth, after});
        busyWhenReturned = Busy();
        if (result.saved) {
            // The launcher's requests are not cleared between captures, so after one capture has
            // opened its file, later entries in the same test are false.
            savedBeforeOptions.push_back(std::filesystem::exists(result.saved->path) && processLauncher.requests.empty());
            lastName = result.saved->name;
            taken.push_back(result.saved->number);
            // The next number follows the one actually saved, which may be higher than the one
            // asked for. Taking the minimum before adding avoids signed overflow: at the largest
            // value it gives max - 1 + 1, so the number stays at max.
            number = std::min(result.saved->number, std::numeric_limits<int32_t>::max() - 1) + 1;
            result.failure = command.RunAfterCaptureOptions(*result.saved, after);
            // The two samples are joined, so a busy cursor left behind by the saving is still
            // reported if the options happen to clear it.
            busyWhenReturned = busyWhenReturned || Busy();
        }
        return result;
    }

    // Runs the event loop until the flash has ended; the deadline only bounds a failure.
    void WaitOutFlash()
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (flash.Running() && Clock::now() < deadline) {
            // Each pass runs a short loop that its own timer ends after 10 ms. Without that timer
            // exec() would not return, and neither the flash nor the deadline would be looked at
            // again.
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
            // A step meant for another window is entered inverted, so that flashing the wrong
            // window makes the comparison with the expected list fail instead of passing
            // unnoticed.
            flashes.push_back(step.window == &mainWindow ? step.demand : !step.demand);
        }
        return flashes;
    }

    // A file that is missing gives an empty vector, not an error. Tests that compare two files
    // therefore check first that one of them is not empty, since two missing files would be equal.
    std::vector<uint8_t> SavedFile(const std::string& name) const
    {
        std::ifstream in(folder_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // Where BMP files open.
    void AssociateViewer()
    {
        // The captures end in ".BMP" in capitals while the type is registered in lower case, so
        // the tests that open a file also need the lookup to ignore case. In the command, %f
        // stands for the file's path.
        mimeAssociations.types[".bmp"] = "image/bmp";
        mimeAssociations.SetCommand("image/bmp", "viewer %f");
    }

    // Must stay the first member: a QWidget can only be built once the application exists. Members
    // are destroyed in reverse order, so the widget and the flash are gone before the application
    // is.
    test_support::OffscreenApplication application_;
    QWidget mainWindow;
    fakes::FakeScreenCapture screen;
    fakes::FakeSystemSound sound;
    fakes::FakeClipboard clipboard;
    fakes::FakeWindowAttention attention;
    fakes::FakeMimeAssociations mimeAssociations;
    fakes::FakeProcessLauncher processLauncher;
    fakes::FakeApplicationActivator applicationActivator;
    fakes::FakeMessageBoxes boxes;
    fakes::FakeDesktopNotifications notifications;
    CaptionFlash flash{attention, mainWindow};
    PreviewImage preview;
    FileOpener opener{{mimeAssociations, processLauncher, applicationActivator, boxes}};
    // Declared before the command, whose callback writes here, so that the list outlives it.
    std::vector<std::string> lateFailures;
    fakes::FakeRegionSelection region;
    CaptureCommand command{{screen, sound, clipboard, flash, preview, opener, notifications,
                            [this](const std::string& message) { lateFailures.push_back(message); }, region}};

    // The options the window's controls would give.
    std::string folder;
    int32_t number = 1;
    FileFormat format = FileFormat::Bmp;
    ColourDepth depth = ColourDepth::Bits24;
    AfterCaptureOptions after;

    // What the window would show: the last name and the numbers taken, in order.
    std::string lastName;
    std::vector<int32_t> taken;
    // For each capture saved: whether its file was there, and no option had run yet, once it said so.
    std::vector<bool> savedBeforeOptions;
    bool busyAtCapture = false;
    bool busyWhenReturned = false;
    std::filesystem::path folder_;
};

TEST_F(CaptureCommandTest, ACompleteCaptureSavesAdvancesBeepsTwiceAndFlashesFourTimes)
{
    // With the slash already there the path must not get a second one; the expected path below is
    // simply folder + "capt_001.BMP".
    folder += "/";
    after.open = true;
    AssociateViewer();
    const CaptureResult result = Capture(CaptureTarget::FullScreen);
    // The capture returns once the flash has begun; the event loop runs the rest.
    EXPECT_EQ(Flashes(), std::vector<bool>{true});
    // The event loop's timer paces the switches a quarter second apart.
    EXPECT_EQ(flash.Interval(), std::chrono::milliseconds(250));
    EXPECT_TRUE(busyAtCapture);
    WaitOutFlash();

    const std::vector<uint8_t> file = SavedFile("capt_001.BMP");
    // A BMP has 54 bytes of headers at 24 bits. A row is 8 * 3 = 24 bytes, already a multiple of
    // four, so there is no padding: 54 + 144 = 198.
    ASSERT_EQ(file.size(), 54u + 8 * 6 * 3);
    EXPECT_EQ(file[54], 0xFF);  // blue, green, red of the first pixel
    EXPECT_EQ(file[55], 0x00);
    ASSERT_TRUE(result.area.has_value());
    EXPECT_EQ(result.area->Width(), 8);
    EXPECT_EQ(result.area->Height(), 6);
    ASSERT_TRUE(result.saved.has_value());
    EXPECT_EQ(result.saved->path, folder + "capt_001.BMP");
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(lastName, "capt_001.BMP");
    EXPECT_EQ(taken, std::vector<int32_t>{1});
    EXPECT_EQ(savedBeforeOptions, std::vector<bool>{true});
    ASSERT_EQ(processLauncher.requests.size(), 1u);
    EXPECT_EQ(processLauncher.requests[0].arguments, (std::vector<std::string>{"viewer", folder + "capt_001.BMP"}));
    EXPECT_EQ(sound.beeps, 2);
    // Four demands and a final withdrawal make five steps. The first came before the capture
    // returned, so the other four take about 4 * 250 ms = one second of the event loop.
    EXPECT_EQ(Flashes(), (std::vector<bool>{true, true, true, true, false}));
    EXPECT_FALSE(busyWhenReturned);
}

TEST_F(CaptureCommandTest, TheActiveWindowIsCapturedAtItsRectangleAndDepth)
{
    depth = ColourDepth::Bits4;
    after.copyToClipboard = true;
    const CaptureResult result = Capture(CaptureTarget::ActiveWindow);
    ASSERT_TRUE(result.area.has_value());
    EXPECT_EQ(result.area->Width(), 3);
    EXPECT_EQ(result.area->Height(), 2);
    // At 4 bits the headers are followed by 16 palette entries of 4 bytes: 54 + 64 = 118. A row of
    // 3 pixels needs 12 bits and is padded to 4 bytes, so two rows add 8.
    EXPECT_EQ(SavedFile("capt_001.BMP").size(), 118u + 2 * 4);
    EXPECT_EQ(clipboard.last.size(), QSize(3, 2));
}

TEST_F(CaptureCommandTest, ATargetWithoutAWindowEndsQuietlyAfterTheOpeningBeep)
{
    // The mouse window has no area to begin with; removing this one gives both targets the same
    // state, a capture that is attempted and finds nothing. That is neither a failure nor a
    // cancellation, so the message stays empty.
    screen.areas.erase(CaptureTarget::ActiveWindow);
    for (const CaptureTarget target : {CaptureTarget::MouseWindow, CaptureTarget::ActiveWindow}) {
        const CaptureResult result = Capture(target);
        EXPECT_FALSE(result.area.has_value());
        EXPECT_FALSE(result.saved.has_value());
        EXPECT_EQ(result.failure, "");
    }
    EXPECT_EQ(screen.requested, (std::vector{CaptureTarget::MouseWindow, CaptureTarget::ActiveWindow}));
    EXPECT_EQ(sound.beeps, 2) << "the opening beep of each";
    EXPECT_TRUE(Flashes().empty());
    EXPECT_TRUE(taken.empty());
    EXPECT_FALSE(busyWhenReturned);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(CaptureCommandTest, ATargetTheDesktopCannotCaptureIsRefusedWithItsReasonBeforeTheCaptureStarts)
{
    screen.capabilities.Refuse(CaptureTarget::MouseWindow, "このデスクトップはマウスの下のウィンドウを Velmora に知らせません");
    const CaptureResult result = Capture(CaptureTarget::MouseWindow);
    EXPECT_EQ(result.failure, "このデスクトップはマウスの下のウィンドウを Velmora に知らせません");
    EXPECT_FALSE(result.area.has_value());
    // Unlike a target with no window, a refused one never reaches the screen, and even the opening
    // beep is left out. The refusal's text comes back word for word.
    EXPECT_TRUE(screen.requested.empty());
    EXPECT_EQ(sound.beeps, 0);
    EXPECT_FALSE(busyWhenReturned);

    // The refusal used up no number, so this first successful capture is still 1.
    Capture(CaptureTarget::FullScreen);
    EXPECT_EQ(lastName, "capt_001.BMP") << "the other targets are captured";
}

TEST_F(CaptureCommandTest, ARegionIsTheWholeScreenAsFrozenAtThePressCutToTheDraggedRectangle)
{
    // Each pixel tells where it lies; the whole screen starts off the origin, as an X11 root never does.
    screen.areas[CaptureTarget::FullScreen] = ScreenRect{10, 20, 18, 26};
    // The painter gets desktop coordinates: the pixel at (12, 21) becomes 12 << 8 | 21 = 0x0C15. A
    // cut that is off by one row or column, or that forgets the screen's origin, gives different
    // values.
    screen.painter = [](int32_t x, int32_t y) { return static_cast<uint32_t>(x << 8 | y); };
    region.onSelect = [this] { EXPECT_FALSE(Busy()) << "the user drags under the normal cursor"; };
    // The selection is relative to the picture shown, not to the desktop. Adding the origin (10,
    // 20) turns {2, 1, 7, 4} into {12, 21, 17, 24}, which is 5 x 3 pixels.
    region.chosen = ScreenRect{2, 1, 7, 4};
    // The clipboard copy makes the rows go through a bitmap, so both ways of writing the file have
    // to make the same cut.
    for (const bool clipboardCopy : {false, true}) {
        SCOPED_TRACE(clipboardCopy);
        after.copyToClipboard = clipboardCopy;
        const CaptureResult result = Capture(CaptureTarget::Region);
        EXPECT_EQ(screen.requested.back(), CaptureTarget::FullScreen);
        EXPECT_EQ(region.shown.back(), (ScreenRect{10, 20, 18, 26}));
        ASSERT_TRUE(result.area.has_value());
        EXPECT_EQ(*result.area, (ScreenRect{12, 21, 17, 24}));
        ASSERT_TRUE(result.saved.has_value());
        const QImage saved(QString::fromStdString(result.saved->path));
        ASSERT_EQ(saved.size(), QSize(5, 3));
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 5; ++x) {
                EXPECT_EQ(saved.pixel(x, y) & 0xFFFFFF, static_cast<uint32_t>((12 + x) << 8 | (21 + y)))
                    << x << "," << y;
            }
        }
    }
    // Busy at the capture and normal during the selection: the cursor has to be taken off between
    // the two and not merely at the end.
    EXPECT_TRUE(busyAtCapture);
    EXPECT_EQ(taken, (std::vector<int32_t>{1, 2}));
}

TEST_F(CaptureCommandTest, ACancelledRegionSavesNothingAndFailsNothing)
{
    // The fake has been given no rectangle to choose, which it reports as the user cancelling. The
    // flag is what tells this apart from a target without a window, as both leave area, file and
    // message empty.
    const CaptureResult result = Capture(CaptureTarget::Region);
    EXPECT_TRUE(result.cancelled);
    EXPECT_FALSE(result.area.has_value());
    EXPECT_FALSE(result.saved.has_value());
    EXPECT_EQ(result.failure, "");
    EXPECT_EQ(region.shown.size(), 1u);
    EXPECT_EQ(sound.beeps, 1) << "the opening beep alone";
    EXPECT_FALSE(busyWhenReturned);
    EXPECT_TRUE(std::filesystem::is_empty(folder_));

    screen.capabilities.Refuse(CaptureTarget::Region, "このデスクトップは画面を読み取る方法を提供していません");
    EXPECT_EQ(Capture(CaptureTarget::Region).failure, "このデスクトップは画面を読み取る方法を提供していません");
    EXPECT_EQ(region.shown.size(), 1u) << "a screen that cannot be read shows no selection";
}

TEST_F(CaptureCommandTest, AFileThatCannotBeCreatedStopsTheCaptureWithItsFullPath)
{
    // The folder is not created on the way; the capture fails when it opens the file. This time
    // the folder has no trailing slash, so the message shows the separator being added.
    folder += "/Nowhere";
    const CaptureResult result = Capture(CaptureTarget::FullScreen);
    EXPECT_EQ(result.failure, "ファイル " + folder + "/capt_001.BMP を作成できません");
    EXPECT_FALSE(busyWhenReturned);
    ASSERT_TRUE(result.area.has_value()) << "the size is shown all the same";
    EXPECT_EQ(result.area->Width(), 8);
    EXPECT_FALSE(result.saved.has_value());
    EXPECT_TRUE(taken.empty());
    EXPECT_EQ(sound.beeps, 1);
    EXPECT_TRUE(Flashes().empty());
}

TEST_F(CaptureCommandTest, AFailingAfterCaptureOptionStopsTheOnesAfterItWithItsMessage)
{
    struct Case {
        const char* what;
        AfterCaptureOptions options;
        std::string message;
    };
    // The options run in the order clipboard, preview, open, notify. Each case has its first
    // enabled option fail with all the later ones switched on, so anything that ran after the
    // failure would leave a trace in a fake.
    const Case cases[] = {
        {"the clipboard held by another program", {true, true, true, true}, "クリップボードを開くことができません"},
        // With no format the name ends in ".", which the preview has no reader for.
        {"the preview refusing the file", {false, true, true, true}, "拡張子 . の画像形式は処理できません"},
    };
    AssociateViewer();
    // Stays set for the second case too, which does not copy and so is not affected by it.
    clipboard.heldElsewhere = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        after = c.options;
        sound.beeps = 0;
        const std::string extension = c.options.copyToClipboard ? "BMP" : "";
        // The fixture's press is bypassed because it derives the extension from the format. The
        // second case needs a BMP written under a name with an empty extension, "capt_002.".
        const CaptureOptions options{
            CaptureTarget::FullScreen, {CaptureNames(folder, "capt_", "000", extension), number}, format, depth, after};
        const CaptureResult result = command.CaptureAndSave(options);
        // The file is already saved when an option fails, so its number counts as used.
        ASSERT_TRUE(result.saved.has_value());
        number = result.saved->number + 1;
        EXPECT_EQ(command.RunAfterCaptureOptions(*result.saved, after), c.message);
        EXPECT_FALSE(Busy());
        EXPECT_TRUE(processLauncher.requests.empty()) << "nothing opened";
        EXPECT_EQ(notifications.capabilityAsks, 0) << "nothing notified";
        EXPECT_EQ(sound.beeps, 1) << "no closing beep";
        EXPECT_TRUE(Flashes().empty());
    }
}

TEST_F(CaptureCommandTest, TheNotificationIsHandedOverAndAServerThatFailsIsToldLaterOnlyOnce)
{
    // A notification is only handed over here: its outcome arrives through the callback given to
    // the command, after the capture has returned. That is why the failure set below does not show
    // in any result.
    after.notify = true;
    notifications.failure = "通知サーバーが応答しません";
    EXPECT_EQ(Capture(CaptureTarget::FullScreen).failure, "");
    EXPECT_EQ(sound.beeps, 2) << "the capture ends without the server's answer";
    EXPECT_FALSE(Busy());
    // The next press comes before the server has answered the first.
    EXPECT_EQ(Capture(CaptureTarget::FullScreen).failure, "");
    EXPECT_EQ(SavedFile("capt_002.BMP").size(), 54u + 8 * 6 * 3);
    EXPECT_TRUE(lateFailures.empty());

    notifications.AnswerAll();
    const std::vector<std::string> told{
        "キャプチャ後の通知を表示できません: 通知サーバーが応答しません\nキャプチャしたファイルは保存されています"};
    // Both unanswered notifications have now failed, yet one message is told. The third capture
    // fails in the same way and adds nothing.
    EXPECT_EQ(lateFailures, told);
    EXPECT_EQ(Capture(CaptureTarget::FullScreen).failure, "");
    notifications.AnswerAll();
    EXPECT_EQ(lateFailures, told);
    // Three captures of two beeps each; the failing server suppresses no closing beep.
    EXPECT_EQ(sound.beeps, 6);
    EXPECT_EQ(SavedFile("capt_001.BMP").size(), 54u + 8 * 6 * 3);
}

TEST_F(CaptureCommandTest, AnEmptyRectangleSavesAnEmptyFileInEachFormat)
{
    // An empty rectangle still counts as an area, unlike a missing window: a file is created and a
    // number used. The file has no bytes at all, not even a header, whichever the format.
    screen.areas[CaptureTarget::ActiveWindow] = ScreenRect{4, 4, 4, 4};
    Capture(CaptureTarget::ActiveWindow);
    format = FileFormat::Png;
    Capture(CaptureTarget::ActiveWindow);
    format = FileFormat::Jpeg;
    const CaptureResult result = Capture(CaptureTarget::ActiveWindow);
    ASSERT_TRUE(result.area.has_value());
    EXPECT_EQ(result.area->Width(), 0);
    EXPECT_EQ(result.area->Height(), 0);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "capt_001.BMP"));
    EXPECT_EQ(std::filesystem::file_size(folder_ / "capt_001.BMP"), 0u);
    EXPECT_EQ(std::filesystem::file_size(folder_ / "capt_002.PNG"), 0u);
    EXPECT_EQ(std::filesystem::file_size(folder_ / "capt_003.JPG"), 0u);
    EXPECT_EQ(taken, (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(CaptureCommandTest, AJpegCaptureIsTheSameFileWhetherOrNotTheClipboardTakesTheBitmap)
{
    // Without the clipboard copy the encoder reads the screen's rows; with it, the bitmap's.
    format = FileFormat::Jpeg;
    Capture(CaptureTarget::FullScreen);
    after.copyToClipboard = true;
    Capture(CaptureTarget::FullScreen);
    EXPECT_FALSE(SavedFile("capt_001.JPG").empty());
    EXPECT_EQ(SavedFile("capt_001.JPG"), SavedFile("capt_002.JPG"));
    EXPECT_EQ(clipboard.last.size(), QSize(8, 6));
}

TEST_F(CaptureCommandTest, AJpegCaptureShowsTheColoursOfItsDepth)
{
    // A colour that every depth below 24 bits moves by more than the encoder's error.
    screen.colour = 0x1F8017;
    format = FileFormat::Jpeg;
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
        depth = c.depth;
        Capture(CaptureTarget::FullScreen);
        const std::vector<uint8_t> file = SavedFile(lastName);
        const QImage decoded = QImage::fromData(file.data(), static_cast<int>(file.size()), "JPG");
        ASSERT_EQ(decoded.size(), QSize(8, 6)) << BitsPerPixel(c.depth) << " bits";
        const QRgb pixel = decoded.pixel(4, 3);
        // JPEG is lossy, so a channel may be off by 2. Red and blue differ by 7 between the 24-bit
        // and the 16-bit row, so a depth that was ignored would still fail.
        EXPECT_NEAR(qRed(pixel), qRed(c.shown), 2) << BitsPerPixel(c.depth) << " bits";
        EXPECT_NEAR(qGreen(pixel), qGreen(c.shown), 2) << BitsPerPixel(c.depth) << " bits";
        EXPECT_NEAR(qBlue(pixel), qBlue(c.shown), 2) << BitsPerPixel(c.depth) << " bits";
    }
}

TEST_F(CaptureCommandTest, BmpAndPngCapturesAreTheSameFileWhetherOrNotTheClipboardTakesTheBitmap)
{
    // Without the clipboard copy the rows go from the screen to the file; with it, through the bitmap.
    for (const FileFormat each : {FileFormat::Bmp, FileFormat::Png}) {
        // Each combination takes two captures under consecutive numbers, so the direct file's name
        // has to be kept before the second capture replaces lastName.
        format = each;
        for (const ColourDepth bits : {ColourDepth::Bits24, ColourDepth::Bits4}) {
            depth = bits;
            after.copyToClipboard = false;
            Capture(CaptureTarget::FullScreen);
            const std::string direct = lastName;
            after.copyToClipboard = true;
            Capture(CaptureTarget::FullScreen);
            EXPECT_FALSE(SavedFile(direct).empty());
            EXPECT_EQ(SavedFile(direct), SavedFile(lastName)) << BitsPerPixel(depth) << " bits, " << direct;
        }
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
        // The cases reuse the same names, so each starts from an empty folder and clears what the
        // previous one recorded.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        number = c.number;
        taken.clear();
        lastName.clear();
        for (size_t i = 0; i < c.takenMeanwhile.size(); ++i) {
            const std::filesystem::path held = folder_ / c.takenMeanwhile[i];
            if (i == 1) {
                // The link points to nothing, so a check that follows links would call the name
                // free. It must still count as taken, and nothing may be written through it.
                std::filesystem::create_symlink("elsewhere", held);
            } else if (i == 2) {
                std::filesystem::create_directory(held);
            } else {
                std::ofstream(held) << "earlier";
            }
        }
        const std::string message = Capture(CaptureTarget::FullScreen).failure;
        if (c.saved.empty()) {
            // The first name in each failing case's list is the one the window chose, so the
            // message names that and not the last one tried.
            EXPECT_EQ(message, "ファイル " + (folder_ / c.takenMeanwhile.front()).string() + " を作成できません");
            EXPECT_TRUE(taken.empty());
        } else {
            EXPECT_EQ(message, "");
            EXPECT_EQ(lastName, c.saved);
            EXPECT_EQ(SavedFile(c.saved).size(), 54u + 8 * 6 * 3);
            // Skips the five characters of "capt_"; stoi then stops at the dot, so "008.BMP" gives
            // 8.
            EXPECT_EQ(taken, std::vector<int32_t>{std::stoi(c.saved.substr(5))});
        }
        if (!c.takenMeanwhile.empty()) {
            EXPECT_EQ(SavedFile(c.takenMeanwhile.front()), std::vector<uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
        }
        // Counts what was there plus the one file saved, 3 + 1 = 4 for the run. A leftover from a
        // failed attempt, or a file made through the link, would raise it.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}),
                  static_cast<std::ptrdiff_t>(c.takenMeanwhile.size() + (c.saved.empty() ? 0 : 1)));
    }
}

}  // namespace
}  // namespace velmora
