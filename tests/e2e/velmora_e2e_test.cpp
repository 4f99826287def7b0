// The real program on the virtual display, driven through its real hotkeys.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <QImage>
#include <QProcess>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_session.h"
#include "tests/support/held_key.h"
#include "tests/support/wait_until.h"
#include "tests/support/x_property.h"

// After the project's headers: Xlib's macros clash with their names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t kRed = 0xFF0000;
// Test windows stand clear of the main window, which opens at 20, 20.
constexpr ScreenPoint kTestWindowPlace{900, 500};

uint32_t LittleEndian32(const std::vector<uint8_t>& bytes, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

uintmax_t BmpSize(int32_t width, int32_t height, int bitsPerPixel)
{
    const uintmax_t offset = bitsPerPixel == 24 ? 54 : bitsPerPixel == 16 ? 66 : bitsPerPixel == 8 ? 1078 : 118;
    const uintmax_t stride = ((static_cast<uintmax_t>(width) * bitsPerPixel + 31) / 32) * 4;
    return offset + stride * static_cast<uintmax_t>(height);
}

// What a folder holds, for failure messages.
std::string Listing(const fs::path& folder)
{
    std::string listing;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        listing += entry.path().filename().string() + " (" + std::to_string(entry.file_size(error)) + " bytes)\n";
    }
    return listing.empty() ? "nothing\n" : listing;
}

bool AllPixelsAre(const QImage& image, uint32_t rgb)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) != rgb) {
                return false;
            }
        }
    }
    return !image.isNull();
}

// The window that a window property names, or 0.
unsigned long WindowNamedBy(Display* display, Window window, const char* property)
{
    return WindowProperty32Item(display, window, property, XA_WINDOW);
}

// A window manager that has gone takes its check window with it.
bool WindowManagerRunning(Display* display)
{
    const unsigned long check = WindowNamedBy(display, DefaultRootWindow(display), "_NET_SUPPORTING_WM_CHECK");
    XWindowAttributes attributes{};
    return check != 0 && XGetWindowAttributes(display, check, &attributes) != 0 &&
           WindowNamedBy(display, check, "_NET_SUPPORTING_WM_CHECK") == check;
}

class VelmoraEndToEnd : public testing::Test {
protected:
    // Starts the program with the given extra [Setting] lines; the capture
    // preview stays off unless asked for, so captures do not wait on it.
    VelmoraProcess& Start(const std::string& settingLines = "AfterPreview=0\n")
    {
        home.WriteSettings(home.Captures(), settingLines);
        return StartWithWrittenSettings();
    }
    VelmoraProcess& StartWithWrittenSettings()
    {
        velmora = std::make_unique<VelmoraProcess>(home, display);
        EXPECT_TRUE(velmora->WaitForMainWindow()) << "the main window never showed";
        return *velmora;
    }
    // Closes the program's one box or dialog with the key, once it has the
    // focus; true when that window is gone (another may follow it).
    bool Dismiss(VelmoraProcess& program, unsigned long key)
    {
        const std::vector<XWindowId> shown = program.OtherWindows();
        if (shown.size() != 1 || !display.Activate(shown.front())) {
            return false;
        }
        display.TapKey(key);
        return WaitUntil([&] {
            const std::vector<XWindowId> now = program.OtherWindows();
            return std::find(now.begin(), now.end(), shown.front()) == now.end();
        });
    }

    // A red child window (a control) inside a grey framed window.
    XWindowId PaintedControl(int32_t width, int32_t height)
    {
        const XWindowId window = display.CreateWindow("painted", kTestWindowPlace, width + 40, height + 40, 0x808080);
        return display.CreateChild(window, {20, 20}, width, height, kRed);
    }
    fs::path Capture(int number, const char* extension = "BMP") const
    {
        char name[32];
        std::snprintf(name, sizeof name, "capt_%03d.%s", number, extension);
        return home.Captures() / name;
    }

    TestDisplay display;
    VelmoraHome home;
    std::unique_ptr<VelmoraProcess> velmora;
};

TEST_F(VelmoraEndToEnd, PrintScreenSavesTheWholeScreenUnderNumberedNames)
{
    Start();
    const ScreenRect screen = display.ScreenArea();
    const uintmax_t size = BmpSize(screen.Width(), screen.Height(), 24);
    display.TapKey(XK_Print);
    ASSERT_TRUE(WaitForFile(Capture(1), size));
    display.TapKey(XK_Print);
    ASSERT_TRUE(WaitForFile(Capture(2), size));
    const std::vector<uint8_t> file = ReadBytes(Capture(1));
    EXPECT_EQ(LittleEndian32(file, 18), static_cast<uint32_t>(screen.Width()));
    EXPECT_EQ(LittleEndian32(file, 22), static_cast<uint32_t>(screen.Height()));
}

// Shift+PrintScreen freezes the screen and shows it over itself: the file is
// the screen as it was at the press, cut to the rectangle dragged, with no
// part of the selection's own windows in it. Esc cancels without a file; the
// arrows move the dragged corner by a pixel and Enter takes the rectangle.
TEST_F(VelmoraEndToEnd, ShiftPrintScreenSavesTheDraggedRegionOfTheFrozenScreen)
{
    const ScreenRect red = display.ClientRect(PaintedControl(61, 37));
    // Across the red control's top left corner, so that a cut one pixel off shows.
    const ScreenRect area{red.left - 7, red.top - 5, red.left + 24, red.top + 18};
    Start();
    const auto select = [&] {
        display.MovePointer({area.right + 30, area.bottom + 30});
        display.TapKey(XK_Print, {XK_Shift_L});
        return velmora->WaitForPopup() && WaitUntil([&] { return display.KeyboardGrabbedElsewhere(); });
    };
    ASSERT_TRUE(select()) << "the selection did not open";
    display.TapKey(XK_Escape);
    ASSERT_TRUE(velmora->WaitForPopup(std::chrono::seconds(30), false)) << "Esc left the selection open";

    for (const bool byKeys : {false, true}) {
        SCOPED_TRACE(byKeys ? "arrows and Enter" : "a drag");
        const std::vector<uint32_t> expected = display.ScreenPixels(area);
        ASSERT_TRUE(select());
        display.MovePointer({area.left, area.top});
        display.PressButton();
        if (byKeys) {
            display.MovePointer({area.right - 2, area.bottom - 1});
            display.TapKey(XK_Right);
            display.TapKey(XK_Right);
            display.TapKey(XK_Down);
            display.TapKey(XK_Return);
        } else {
            display.MovePointer({area.left + 10, area.top + 10});
            display.MovePointer({area.right, area.bottom});
        }
        display.ReleaseButton();
        const fs::path file = Capture(byKeys ? 2 : 1);
        ASSERT_TRUE(WaitForFile(file, BmpSize(area.Width(), area.Height(), 24))) << Listing(home.Captures());
        const QImage saved(QString::fromStdString(file.string()));
        ASSERT_EQ(saved.size(), QSize(area.Width(), area.Height()));
        for (int32_t y = 0; y < area.Height(); ++y) {
            for (int32_t x = 0; x < area.Width(); ++x) {
                ASSERT_EQ(saved.pixel(x, y) & 0xFFFFFF, expected[static_cast<size_t>(y * area.Width() + x)])
                    << x << "," << y;
            }
        }
        ASSERT_TRUE(velmora->WaitForPopup(std::chrono::seconds(30), false));
    }
}

TEST_F(VelmoraEndToEnd, F12SavesTheControlUnderThePointerAtEachDepth)
{
    const XWindowId control = PaintedControl(61, 37);
    const ScreenRect area = display.ClientRect(control);
    struct Depth {
        int pixelFormat;
        int bits;
    };
    for (const Depth depth : {Depth{0, 24}, Depth{1, 16}, Depth{2, 8}, Depth{3, 4}}) {
        SCOPED_TRACE(depth.bits);
        Start("AfterPreview=0\nPixelFormat=" + std::to_string(depth.pixelFormat) + "\n");
        display.MovePointer({area.left + 10, area.top + 10});
        display.TapKey(XK_F12);
        ASSERT_TRUE(WaitForFile(Capture(1), BmpSize(61, 37, depth.bits))) << Listing(home.Captures());
        const std::vector<uint8_t> file = ReadBytes(Capture(1));
        EXPECT_EQ(file[28], depth.bits);
        EXPECT_EQ(LittleEndian32(file, 18), 61u);
        if (depth.bits == 16) {
            // Every pixel the word 0xF800: red cut to its five bits, no green, no blue.
            for (int32_t row = 0; row < 37; ++row) {
                const size_t rowStart = 66 + static_cast<size_t>(row) * 124;
                for (size_t x = 0; x < 61; ++x) {
                    ASSERT_EQ(file[rowStart + 2 * x], 0x00);
                    ASSERT_EQ(file[rowStart + 2 * x + 1], 0xF8);
                }
            }
        } else {
            EXPECT_TRUE(AllPixelsAre(QImage(QString::fromStdString(Capture(1).string())), kRed));
        }
        ASSERT_TRUE(velmora->Close());
        fs::remove(Capture(1));
    }
}

TEST_F(VelmoraEndToEnd, WithThePreviewOnTheCaptureIsShownInTheWindow)
{
    // Large enough that its title bar, whatever the window manager's, stays
    // far from the preview's middle.
    const XWindowId window = display.CreateWindow("plain", kTestWindowPlace, 300, 200, kRed);
    const ScreenRect client = display.ClientRect(window);
    Start("AfterPreview=-1\n");
    // The middle of the main window lies in the preview area, white while it is empty.
    const ScreenRect main = display.ClientRect(velmora->MainWindow());
    const ScreenPoint middle{(main.left + main.right) / 2, (main.top + main.bottom) / 2};
    ASSERT_TRUE(display.WaitUntilCentreShows(velmora->MainWindow(), 0xFFFFFFu))
        << std::hex << display.ScreenPixel(middle);

    display.MovePointer({client.left + 5, client.top + 5});
    display.TapKey(XK_F12);

    EXPECT_TRUE(display.WaitUntilCentreShows(velmora->MainWindow(), kRed, std::chrono::seconds(10)))
        << std::hex << display.ScreenPixel(middle);
    EXPECT_TRUE(fs::exists(Capture(1)));
}

TEST_F(VelmoraEndToEnd, JpegCapturesStartWithTheJfifHeaderAndDecodeCloseToTheScreen)
{
    const ScreenRect client = display.ClientRect(PaintedControl(64, 48));
    Start("AfterPreview=0\nFileType=1\n");
    display.MovePointer({client.left + 5, client.top + 5});
    display.TapKey(XK_F12);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Capture(1, "JPG")) && fs::file_size(Capture(1, "JPG")) > 20; },
                          std::chrono::seconds(10)));
    const std::vector<uint8_t> file = ReadBytes(Capture(1, "JPG"));
    const std::vector<uint8_t> jfif{0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 0x4A, 0x46, 0x49, 0x46,
                                    0x00, 0x01, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 20), jfif);
    const QImage decoded(QString::fromStdString(Capture(1, "JPG").string()));
    ASSERT_EQ(decoded.size(), QSize(64, 48));
    const QColor centre = decoded.pixelColor(32, 24);
    EXPECT_GT(centre.red(), 240);
    EXPECT_LT(centre.green(), 16);
    EXPECT_LT(centre.blue(), 16);
}

// A PNG capture holds the screen's colours exactly, and the preview reads it back.
TEST_F(VelmoraEndToEnd, PngCapturesAreLosslessAndShowInThePreview)
{
    // As large as for the preview of a BMP capture, for the same reason.
    const XWindowId window = display.CreateWindow("plain", kTestWindowPlace, 300, 200, kRed);
    const ScreenRect client = display.ClientRect(window);
    Start("AfterPreview=-1\nFileType=2\n");
    ASSERT_TRUE(display.WaitUntilCentreShows(velmora->MainWindow(), 0xFFFFFFu));
    display.MovePointer({client.left + 5, client.top + 5});
    display.TapKey(XK_F12);

    EXPECT_TRUE(display.WaitUntilCentreShows(velmora->MainWindow(), kRed, std::chrono::seconds(10)));
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Capture(1, "PNG")); }, std::chrono::seconds(10)));
    const QImage decoded(QString::fromStdString(Capture(1, "PNG").string()), "PNG");
    ASSERT_GE(decoded.width(), 300);
    ASSERT_GE(decoded.height(), 200);
    EXPECT_EQ(decoded.pixel(decoded.width() / 2, decoded.height() / 2) & 0xFFFFFFu, kRed);
}

// Alt+PrintScreen and F12 save exactly the window the user sees: its title
// bar and frame, without the invisible borders some frames have around them,
// and without the shadow that a window drawing its own decorations keeps
// inside itself. The windows stand on a backdrop of a colour of their own,
// which must show nowhere at the picture's edges.
TEST_F(VelmoraEndToEnd, WindowCapturesSaveTheWindowAsTheUserSeesIt)
{
    constexpr uint32_t kBackdrop = 0x0000FF;
    constexpr uint32_t kGreen = 0x00FF00;
    constexpr int32_t kShadow = 20;
    display.CreateWindow("backdrop", {kTestWindowPlace.x - 60, kTestWindowPlace.y - 60}, 760, 460, kBackdrop);
    const XWindowId framed = display.CreateWindow("framed", kTestWindowPlace, 120, 80, kRed);
    const XWindowId own = display.CreateClientSideDecoratedWindow(
        "own decorations", {kTestWindowPlace.x + 300, kTestWindowPlace.y}, 150, 100, kShadow, kGreen);
    const ScreenRect framedRect = display.DecoratedRect(framed);
    const ScreenRect framedClient = display.ClientRect(framed);
    const ScreenRect shadowed = display.ClientRect(own);
    const ScreenRect ownRect{shadowed.left + kShadow, shadowed.top + kShadow, shadowed.right - kShadow,
                             shadowed.bottom - kShadow};
    ASSERT_GT(framedClient.top, framedRect.top) << "no title bar";

    struct Case {
        const char* how;
        XWindowId target;
        std::optional<ScreenPoint> pointer;  // F12 there, else Alt+PrintScreen on the active target
        ScreenRect expected;
        uint32_t inside;
    };
    const Case cases[] = {
        {"Alt+PrintScreen", framed, std::nullopt, framedRect, kRed},
        {"F12 over the client area", framed, ScreenPoint{framedClient.left + 5, framedClient.top + 5}, framedRect, kRed},
        {"F12 over the title bar", framed, ScreenPoint{framedClient.left + 20, (framedRect.top + framedClient.top) / 2},
         framedRect, kRed},
        {"Alt+PrintScreen, own decorations", own, std::nullopt, ownRect, kGreen},
        {"F12 over own decorations", own, ScreenPoint{ownRect.left + 5, ownRect.top + 5}, ownRect, kGreen},
    };
    Start();
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.pointer) {
            display.MovePointer(*c.pointer);
            display.TapKey(XK_F12);
        } else {
            ASSERT_TRUE(display.Activate(c.target));
            display.TapKey(XK_Print, {XK_Alt_L});
        }
        ++number;
        ASSERT_TRUE(WaitForFile(Capture(number), BmpSize(c.expected.Width(), c.expected.Height(), 24)))
            << Listing(home.Captures());
        const QImage picture(QString::fromStdString(Capture(number).string()));
        ASSERT_EQ(picture.size(), QSize(c.expected.Width(), c.expected.Height()));
        const QPoint centre(picture.width() / 2, picture.height() - 10);
        EXPECT_EQ(picture.pixel(centre) & 0xFFFFFF, c.inside);
        for (const QPoint edge : {QPoint(0, centre.y()), QPoint(picture.width() - 1, centre.y()),
                                  QPoint(centre.x(), picture.height() - 1), QPoint(centre.x(), 0)}) {
            EXPECT_NE(picture.pixel(edge) & 0xFFFFFF, kBackdrop) << "at " << edge.x() << ", " << edge.y();
        }
        if (c.inside == kGreen) {
            EXPECT_TRUE(AllPixelsAre(picture, kGreen));
        }
    }
}

// A person, or a script, who finds the program's window, by its title or on
// the screen, can press its keys at once: no window of the program comes
// before the server has given it every hotkey.
TEST_F(VelmoraEndToEnd, ItsHotkeysAreHeldOnceAWindowOfItIsTitledAndWhenItsMainWindowShows)
{
    struct Hotkey {
        XKeysym key;
        unsigned modifiers;
    };
    const Hotkey defaults[] = {{XK_Print, 0}, {XK_Print, display.ModifierMaskOf(XK_Alt_L)}, {XK_F12, 0}};
    const auto allHeld = [&] {
        return std::all_of(std::begin(defaults), std::end(defaults), [&](const Hotkey& hotkey) {
            return HeldByAnotherClient(display, hotkey.key, hotkey.modifiers);
        });
    };
    home.WriteSettings(home.Captures(), "AfterPreview=0\n");
    velmora = std::make_unique<VelmoraProcess>(home, display);
    ASSERT_TRUE(velmora->WaitForTitledWindow("Velmora"));
    EXPECT_TRUE(allHeld()) << "a window titled Velmora came before its hotkeys";
    ASSERT_TRUE(velmora->WaitForMainWindow());
    EXPECT_TRUE(allHeld()) << "the main window showed before its hotkeys";
    EXPECT_TRUE(home.Messages().empty());
}

TEST_F(VelmoraEndToEnd, AKeyAnotherProgramHoldsIsReportedAndTheOthersWork)
{
    // Alt+PrintScreen, held by another client as a desktop's screenshot tool would.
    display.GrabKey(XK_Print, display.ModifierMaskOf(XK_Alt_L));
    home.WriteSettings(home.Captures(), "AfterPreview=0\n");
    velmora = std::make_unique<VelmoraProcess>(home, display);
    ASSERT_TRUE(WaitUntil([&] { return home.Messages().size() == 1; }, std::chrono::seconds(20)));
    EXPECT_EQ(home.Messages()[0], "Velmora|error|ホットキーの登録に失敗しました！\r\n\r\n"
                                  "アクティブウィンドウのキャプチャに割り当てられたキーがすでに他のソフトで使われている可能性があります。");
    ASSERT_TRUE(velmora->WaitForOtherWindows(1));
    ASSERT_TRUE(Dismiss(*velmora, XK_Return));
    ASSERT_TRUE(velmora->WaitForMainWindow());
    display.TapKey(XK_Print);
    const ScreenRect screen = display.ScreenArea();
    EXPECT_TRUE(WaitForFile(Capture(1), BmpSize(screen.Width(), screen.Height(), 24)));
    EXPECT_EQ(home.Messages().size(), 1u);
}

TEST_F(VelmoraEndToEnd, ClosingDuringTheCaptionFlashLeavesTheWindowManagerRunning)
{
    // Another window is active, so the window manager flashes Velmora's.
    const XWindowId window = display.CreateWindow("active", kTestWindowPlace, 120, 80, kRed);
    Start();
    ASSERT_TRUE(WindowManagerRunning(display.Get()));
    // The window manager activates the newly shown main window; until it has,
    // that could still undo the activation below, and the press would capture
    // Velmora's own window.
    ASSERT_TRUE(WaitUntil([&] {
        return WindowNamedBy(display.Get(), DefaultRootWindow(display.Get()), "_NET_ACTIVE_WINDOW") ==
               velmora->MainWindow();
    })) << "the window manager never activated the main window";
    ASSERT_TRUE(display.Activate(window));
    const ScreenRect frame = display.DecoratedRect(window);
    display.TapKey(XK_Print, {XK_Alt_L});
    ASSERT_TRUE(WaitForFile(Capture(1), BmpSize(frame.Width(), frame.Height(), 24)));
    ASSERT_TRUE(velmora->Close());
    // A blink timer that the window manager left running fires within its period.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_TRUE(WindowManagerRunning(display.Get()));
}

TEST_F(VelmoraEndToEnd, ASecondStartWithoutASessionBusBringsTheFirstToTheFrontAndEnds)
{
    Start();
    const std::string settings = home.SettingsText();
    const XWindowId other = display.CreateWindow("other", kTestWindowPlace, 200, 100, kRed);
    ASSERT_TRUE(display.Activate(other));

    // No box, no window, no settings: the lock in the runtime folder tells it another one runs.
    const FinishedRun second = RunToEnd(home);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err, "velmora: Velmora はすでに起動しています。そのウィンドウを前面に出します\n");
    EXPECT_TRUE(WaitUntil([&] {
        return WindowNamedBy(display.Get(), display.Root(), "_NET_ACTIVE_WINDOW") == velmora->MainWindow();
    }));
    EXPECT_TRUE(home.Messages().empty());
    EXPECT_EQ(home.SettingsText(), settings);
    // The first keeps its hotkeys.
    display.TapKey(XK_Print);
    const ScreenRect screen = display.ScreenArea();
    EXPECT_TRUE(WaitForFile(Capture(1), BmpSize(screen.Width(), screen.Height(), 24)));
}

TEST_F(VelmoraEndToEnd, AMissingFolderIsReportedAndTheNameIsUsedAgainOnceItExists)
{
    const fs::path missing = home.Root() / "not yet";
    home.WriteSettings(missing, "AfterPreview=0\n");
    StartWithWrittenSettings();
    display.TapKey(XK_Print);
    ASSERT_TRUE(velmora->WaitForOtherWindows(1));
    ASSERT_EQ(home.Messages().size(), 1u);
    EXPECT_EQ(home.Messages()[0], "Velmora|error|ファイル " + (missing / "capt_001.BMP").string() + " を作成できません.");
    ASSERT_TRUE(Dismiss(*velmora, XK_Return));

    fs::create_directories(missing);
    display.TapKey(XK_Print);
    const ScreenRect screen = display.ScreenArea();
    EXPECT_TRUE(WaitForFile(missing / "capt_001.BMP", BmpSize(screen.Width(), screen.Height(), 24)));
}

TEST_F(VelmoraEndToEnd, TheClipboardHoldsTheCaptureForOtherClients)
{
    const ScreenRect client = display.ClientRect(PaintedControl(50, 30));
    Start("AfterPreview=0\nCopyClip=-1\n");
    display.MovePointer({client.left + 5, client.top + 5});
    display.TapKey(XK_F12);
    ASSERT_TRUE(WaitForFile(Capture(1), BmpSize(50, 30, 24))) << Listing(home.Captures());
    QProcess xclip;
    xclip.start("xclip", {"-selection", "clipboard", "-t", "image/png", "-o"});
    ASSERT_TRUE(WaitUntil([&] { return xclip.state() == QProcess::NotRunning; }, std::chrono::seconds(10)));
    const QImage pasted = QImage::fromData(xclip.readAllStandardOutput(), "PNG");
    EXPECT_EQ(pasted.size(), QSize(50, 30));
    EXPECT_TRUE(AllPixelsAre(pasted, kRed));
}

TEST_F(VelmoraEndToEnd, ClosingTheWindowWritesTheSettings)
{
    Start("AfterPreview=0\nFileSerNum=4\nCopyClip=7\n");
    ASSERT_TRUE(velmora->Close());
    const std::string text = home.SettingsText();
    for (const char* line : {"Left=", "Top=", "FileHeader=capt_", "FileSerNum=4", "FileType=0", "CopyClip=-1",
                             "AfterPreview=0", "AfterOpen=0", "AfterNotify=0", "PixelFormat=0"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    }
    EXPECT_EQ(text.find("KeyFullScreen"), std::string::npos);
}

TEST_F(VelmoraEndToEnd, HotkeysWorkWhileTheKeySettingsDialogIsOpen)
{
    Start();
    ASSERT_TRUE(display.Activate(velmora->MainWindow()));
    display.TapKey(XK_s, {XK_Alt_L});
    // A key typed before the menu is up can go past it, and the dialog never opens.
    ASSERT_TRUE(velmora->WaitForPopup()) << "the settings menu did not open";
    display.TapKey(XK_k);
    ASSERT_TRUE(velmora->WaitForOtherWindows(1)) << "the key settings dialog did not open";
    display.TapKey(XK_Print);
    const ScreenRect screen = display.ScreenArea();
    EXPECT_TRUE(WaitForFile(Capture(1), BmpSize(screen.Width(), screen.Height(), 24)));
    EXPECT_TRUE(Dismiss(*velmora, XK_Escape));
}

TEST_F(VelmoraEndToEnd, OpenAfterCaptureStartsTheAssociatedApplicationWithThePath)
{
    // A user's default application for BMP files that records what it was given.
    const fs::path record = home.AssociateRecordingViewer("image/bmp");
    home.WriteSettings(home.Captures(), "AfterPreview=0\nAfterOpen=-1\n");

    StartWithWrittenSettings();
    display.TapKey(XK_Print);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(record); }, std::chrono::seconds(10)))
        << "the viewer was not started; messages: " << home.Messages().size();
    EXPECT_EQ(VelmoraHome::RecordedStart(record), (std::vector<std::string>{"1", Capture(1).string()}));
    // The program ends cleanly: nothing it took from the associations is left unreleased.
    ASSERT_TRUE(velmora->Close());
    EXPECT_EQ(velmora->ExitCode(), 0);
}

TEST_F(VelmoraEndToEnd, PressesInQuickSuccessionEachSaveTheirOwnFile)
{
    Start();
    const ScreenRect screen = display.ScreenArea();
    for (int press = 0; press < 10; ++press) {
        display.TapKey(XK_Print);
    }
    for (int number = 1; number <= 10; ++number) {
        EXPECT_TRUE(WaitForFile(Capture(number), BmpSize(screen.Width(), screen.Height(), 24),
                                std::chrono::seconds(30)))
            << number;
    }
    EXPECT_FALSE(fs::exists(Capture(11)));
}

}  // namespace
}  // namespace velmora::test_support
