// Faults met during a capture, from the main window down to the file system:
// none of them may cost a saved capture, or let a later press replace one.
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTemporaryDir>

#include "tests/app/main_window_fixture.h"
#include "widgets/up_down.h"

namespace velmora::test_support {
namespace {

constexpr int32_t kFullScreen = 100;
// Two colours tell the captures apart when their files are read back. Neither is 0, which
// FirstPixelOf gives for a file with no pixel.
constexpr uint32_t kFirstColour = 0x102030;
constexpr uint32_t kSecondColour = 0xA0B0C0;

// A file that is missing or cannot be opened reads as empty, so a check on its size or bytes fails
// there instead of an exception being thrown.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The colour of the first pixel of a 24-bit BMP file as 0xRRGGBB; 0 when there is none.
uint32_t FirstPixelOf(const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    // 57 bytes are the 54 before the pixels plus the three of the first one. A BMP keeps them as
    // blue, green, red, so 0x102030 lies in the file as 30 20 10 and byte 56 goes to the top.
    if (bytes.size() < 57) {
        return 0;
    }
    return uint32_t{bytes[56]} << 16 | uint32_t{bytes[55]} << 8 | bytes[54];
}

// A directory is walked in no fixed order, so the set makes comparisons independent of it. Links
// count by their own name, even when they point nowhere.
std::set<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

class CaptureFaultsTest : public MainWindowTest {
protected:
    // A ready window saving into the folder, every after-capture option off.
    void WindowSavingInto(const std::string& folder)
    {
        window.reset();
        MakeWindow();
        Control<QLineEdit>(*window, "txtSaveFolder").setText(QString::fromStdString(folder));
        Control<QCheckBox>(*window, "chkCopyClip").setChecked(false);
        Control<QCheckBox>(*window, "chkAfterPreview").setChecked(false);
        Control<QCheckBox>(*window, "chkAfterOpen").setChecked(false);
        ShowWindow();  // presses run once the window has been shown
        QApplication::processEvents();
    }

    // Sets what the next press captures, so it has to come before Press(). The colour lets
    // FirstPixelOf tell which press wrote a file.
    void SetScreen(int32_t width, int32_t height, uint32_t colour)
    {
        screen.areas[CaptureTarget::FullScreen] = ScreenRect{0, 0, width, height};
        screen.colour = colour;
    }

    // An ASSERT in a helper leaves the helper and not the test, so after a press that is not taken
    // the test still runs on to its own checks.
    void Press() { ASSERT_TRUE(hotkeys.Press(kFullScreen)); }

    std::string Next() const { return Control<QLineEdit>(*window, "txtNextSaveFile").text().toStdString(); }
    std::string Last() const { return Control<QLineEdit>(*window, "txtLastSaveFile").text().toStdString(); }

    QTemporaryDir folder_;
};

// Each case lets the save succeed and a step after it fail. Two presses in two colours then show
// that the first file is kept and the second capture gets a name of its own, although the fault is
// still there.
TEST_F(CaptureFaultsTest, AnOptionFailingAfterTheSaveKeepsTheFileAndTheNextPressTakesTheNextName)
{
    struct Case {
        const char* what;
        // Runs after WindowSavingInto(), which makes a new window and switches the options off;
        // arranged earlier, the option under test would be lost.
        std::function<void()> arrange;
        // The start of the message, for the file the failing press saved.
        std::function<std::string(const std::filesystem::path& file)> message;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"the clipboard held by another program",
         [this] {
             Control<QCheckBox>(*window, "chkCopyClip").setChecked(true);
             clipboard.heldElsewhere = true;
         },
         [](const std::filesystem::path&) { return "クリップボードを開くことができません."; }, "capt_001.BMP",
         "capt_002.BMP"},
        // With no format the name ends in ".", which the preview has no reader for.
        {"the preview refusing the file",
         [this] {
             Control<QCheckBox>(*window, "chkAfterPreview").setChecked(true);
             // No item chosen, as only the program itself can leave the list.
             Control<QComboBox>(*window, "cboFileFormat").setCurrentIndex(-1);
         },
         [](const std::filesystem::path&) { return "拡張子 . の画像形式は処理できません."; }, "capt_001.", "capt_002."},
        {"the associated application failing to start",
         [this] {
             mimeAssociations.types[".bmp"] = "image/bmp";
             mimeAssociations.SetCommand("image/bmp", "viewer %f");
             processLauncher.result = LaunchOutcome::FileNotFound;
             Control<QCheckBox>(*window, "chkAfterOpen").setChecked(true);
         },
         [](const std::filesystem::path& file) { return "'" + file.string() + "'を起動できません！"; }, "capt_001.BMP",
         "capt_002.BMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path folder = std::filesystem::path(folder_.path().toStdString()) / c.what;
        std::filesystem::create_directory(folder);
        WindowSavingInto(folder.string());
        c.arrange();
        boxes.shown.clear();

        SetScreen(16, 8, kFirstColour);
        Press();
        ASSERT_EQ(boxes.shown.size(), 1u);
        // rfind from position 0 matches at the start alone, so this compares the beginning of the
        // message and leaves any text after it unchecked.
        EXPECT_EQ(boxes.shown[0].text.rfind(c.message(folder / c.first), 0), 0u) << boxes.shown[0].text;
        // 54 bytes of headers and 16 * 8 * 3 = 384 of pixels make 438. A row takes 48 bytes, a
        // multiple of four, so no padding is added. The case with no format chosen must give the
        // same size.
        EXPECT_EQ(ReadFile(folder / c.first).size(), 54u + 16 * 8 * 3);
        EXPECT_EQ(Last(), c.first);
        EXPECT_EQ(Next(), c.second);

        SetScreen(16, 8, kSecondColour);
        Press();
        EXPECT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(FirstPixelOf(folder / c.first), kFirstColour);
        EXPECT_EQ(FirstPixelOf(folder / c.second), kSecondColour);
        EXPECT_EQ(Last(), c.second);
        // The fake clipboard outlives the window, so it is freed here for the cases that follow.
        clipboard.heldElsewhere = false;
    }
}

// Every file and link in the folder and below, by name: its bytes, or where it points.
std::map<std::string, std::string> Contents(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> contents;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string name = entry.path().lexically_relative(folder).string();
        // Links are asked about first because is_regular_file() follows them: a link to a capture
        // would otherwise be recorded as that capture's bytes, and a link to nothing as a folder.
        if (entry.is_symlink()) {
            contents[name] = "-> " + std::filesystem::read_symlink(entry.path()).string();
        } else if (entry.is_regular_file()) {
            const std::vector<uint8_t> bytes = ReadFile(entry.path());
            contents[name] = std::string(bytes.begin(), bytes.end());
        } else {
            contents[name] = "folder";
        }
    }
    return contents;
}

TEST_F(CaptureFaultsTest, EarlierCapturesAndOtherFilesSurviveARestartByteForByte)
{
    const std::filesystem::path folder = folder_.path().toStdString();
    WindowSavingInto(folder.string());
    for (const uint32_t colour : {kFirstColour, kSecondColour, kFirstColour}) {
        SetScreen(16, 8, colour);
        Press();
    }
    ASSERT_EQ(Last(), "capt_003.BMP");
    // Another program's files among them, and the names of other heads, digits and formats.
    std::ofstream(folder / "capt_005.BMP") << "another program's";
    // Writing through this link would change capt_001.BMP. The next one points nowhere, so a check
    // that follows links would call its name free and a save would create nowhere.BMP.
    std::filesystem::create_symlink("capt_001.BMP", folder / "capt_006.BMP");
    std::filesystem::create_symlink("nowhere.BMP", folder / "capt_007.BMP");
    std::filesystem::create_directory(folder / "capt_008.BMP");
    for (const char* name : {"capt_004.JPG", "capt_0004.BMP", "capt_04.BMP", "shot_004.BMP", "notes.txt"}) {
        std::ofstream(folder / name) << name;
    }
    const std::map<std::string, std::string> before = Contents(folder);
    // Three captures, capt_005.BMP, two links, one folder and the five files of the loop make 12.
    ASSERT_EQ(before.size(), 12u);

    // The start after: a new window on the same settings and folder.
    WindowSavingInto(folder.string());
    EXPECT_EQ(Next(), "capt_004.BMP");
    EXPECT_EQ(Control<UpDown>(*window, "udNextFileNum").Position(), 4);
    SetScreen(16, 8, kSecondColour);
    Press();
    EXPECT_EQ(Last(), "capt_004.BMP");
    // 005 to 008 are taken by a file, two links and a folder, so the number after 4 is 9.
    EXPECT_EQ(Next(), "capt_009.BMP");
    Press();
    EXPECT_EQ(Last(), "capt_009.BMP");
    // Starting over from the first number finds 001 to 009 taken by now and lands on 010.
    Control<QToolButton>(*window, "cmdFirst").click();
    EXPECT_EQ(Next(), "capt_010.BMP");

    std::map<std::string, std::string> after = Contents(folder);
    EXPECT_EQ(FirstPixelOf(folder / "capt_004.BMP"), kSecondColour);
    EXPECT_EQ(FirstPixelOf(folder / "capt_009.BMP"), kSecondColour);
    // With the two new captures taken out, the rest must match the earlier state, which also shows
    // up a stray file or anything written through a link.
    after.erase("capt_004.BMP");
    after.erase("capt_009.BMP");
    EXPECT_EQ(after, before);
    EXPECT_TRUE(boxes.shown.empty());
}

// The window chose capt_001.BMP while it was free. The press has to notice that this name and the
// next are gone, and move on without a message.
TEST_F(CaptureFaultsTest, ANameTakenBetweenItsChoiceAndTheSaveGoesToTheNextFreeOne)
{
    const std::filesystem::path folder = folder_.path().toStdString();
    WindowSavingInto(folder.string());
    ASSERT_EQ(Next(), "capt_001.BMP");
    // Another program, or a copy, takes the name shown and the one after it.
    std::ofstream(folder / "capt_001.BMP") << "copied in";
    std::filesystem::create_symlink("elsewhere.BMP", folder / "capt_002.BMP");

    SetScreen(16, 8, kFirstColour);
    Press();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(Last(), "capt_003.BMP");
    EXPECT_EQ(Next(), "capt_004.BMP");
    EXPECT_EQ(Control<UpDown>(*window, "udNextFileNum").Position(), 4);
    EXPECT_EQ(FirstPixelOf(folder / "capt_003.BMP"), kFirstColour);
    const std::vector<uint8_t> copied = ReadFile(folder / "capt_001.BMP");
    EXPECT_EQ(std::string(copied.begin(), copied.end()), "copied in");
    EXPECT_EQ(std::filesystem::read_symlink(folder / "capt_002.BMP"), "elsewhere.BMP");
    EXPECT_FALSE(std::filesystem::exists(folder / "elsewhere.BMP"));
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{"capt_001.BMP", "capt_002.BMP", "capt_003.BMP"}));
}

// A tmpfs of its own over a temporary folder, for the test's life.
class SmallFileSystem {
public:
    explicit SmallFileSystem(size_t bytes)
    {
        const std::string options = "size=" + std::to_string(bytes);
        mounted_ = ::mount("velmora-test", Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
        // errno is kept at once, since later calls may overwrite it before Error() is asked for
        // the reason.
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallFileSystem()
    {
        // This body runs before folder_ is destroyed, so the mount is off the directory by the
        // time QTemporaryDir removes it. Detaching works even while a file in it is still open.
        if (mounted_) {
            ::umount2(Path().c_str(), MNT_DETACH);
        }
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool Mounted() const { return mounted_; }
    std::string Error() const { return std::strerror(error_); }
    std::string Path() const { return folder_.path().toStdString(); }

    // Fills the file system with one file, then gives back `room` bytes of it.
    void FillLeaving(size_t room) const
    {
        const int file = ::open((Path() + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ASSERT_GE(file, 0);
        const std::vector<char> block(size_t{1} << 16, 'x');
        off_t size = 0;
        // write() may take less than a block when space runs out, so the bytes it reports are
        // summed and not the blocks. The loop ends on the call that fails.
        for (ssize_t written = 0; (written = ::write(file, block.data(), block.size())) > 0;) {
            size += written;
        }
        EXPECT_EQ(errno, ENOSPC);
        // Shortening the file gives the space back: a filler of 2097152 bytes cut by 65536 ends at
        // 2031616.
        EXPECT_EQ(::ftruncate(file, size - static_cast<off_t>(room)), 0);
        ::close(file);
    }

    void Empty() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(Path())) {
            std::filesystem::remove_all(entry.path());
        }
    }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
    int error_ = 0;
};

TEST_F(CaptureFaultsTest, AFullDiskLeavesNoPartOfTheCaptureAndTheEarlierOnesIntact)
{
    const SmallFileSystem disk(size_t{2} << 20);
    if (!disk.Mounted()) {
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (" << disk.Error() << "); the tests run as root in CI";
    }
    struct Case {
        const char* what;
        int32_t format;
        bool copyClip;
        const char* name;
        size_t room;  // left on the disk: a BMP fails part-way, the small JPEG at once
    };
    const Case cases[] = {
        {"BMP from the screen's rows", 0, false, "capt_001.BMP", 64 << 10},
        {"BMP through the bitmap", 0, true, "capt_001.BMP", 64 << 10},
        {"JPEG from the screen's rows", 1, false, "capt_001.JPG", 0},
        {"JPEG through the bitmap", 1, true, "capt_001.JPG", 0},
    };
    for (const Case& c : cases) {
        for (const bool earlierCapture : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (earlierCapture ? ", over an earlier capture" : ""));
            // The filler and captures of the round before go before the window is made, so that it
            // starts at number 001 with the whole disk free.
            disk.Empty();
            WindowSavingInto(disk.Path());
            ChooseFormat(c.format);
            Control<QCheckBox>(*window, "chkCopyClip").setChecked(c.copyClip);
            std::vector<uint8_t> earlier;
            if (earlierCapture) {
                SetScreen(16, 8, kFirstColour);
                Press();
                earlier = ReadFile(disk.Path() + "/" + c.name);
                ASSERT_FALSE(earlier.empty());
                Control<QToolButton>(*window, "cmdFirst").click();
            }
            disk.FillLeaving(c.room);
            boxes.shown.clear();

            // As a BMP this screen needs 54 + 640 * 480 * 3 = 921654 bytes, far over the 65536
            // left, so the write breaks off part-way.
            SetScreen(640, 480, kSecondColour);
            Press();
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "ストリームへの書き込みエラー.");
            std::set<std::string> expected{"filler"};
            std::string next = c.name;
            if (earlierCapture) {
                expected.insert(c.name);
                EXPECT_EQ(ReadFile(disk.Path() + "/" + c.name), earlier);
                // The reset found the earlier capture's name taken.
                next.replace(next.find("001"), 3, "002");
            }
            // A part of the failed capture left behind would appear as an extra name here.
            EXPECT_EQ(NamesIn(disk.Path()), expected);
            // A failed save does not use up its number: with no earlier capture the name stays at
            // 001.
            EXPECT_EQ(Next(), next);
        }
    }
}

}  // namespace
}  // namespace velmora::test_support
