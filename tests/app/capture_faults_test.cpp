// Faults met during a capture, from the main window down to the file system:
// none of them may cost a saved capture, or let a later press replace one.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include "tests/app/main_window_fixture.h"

namespace velmora::test_support {
namespace {

constexpr int32_t kFullScreen = 100;
constexpr uint32_t kFirstColour = 0x102030;
constexpr uint32_t kSecondColour = 0xA0B0C0;

std::vector<uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// The colour of the first pixel of a 24-bit BMP file as 0xRRGGBB; 0 when there is none.
uint32_t FirstPixelOf(const std::filesystem::path& path)
{
    const std::vector<uint8_t> bytes = ReadFile(path);
    if (bytes.size() < 57) {
        return 0;
    }
    return uint32_t{bytes[56]} << 16 | uint32_t{bytes[55]} << 8 | bytes[54];
}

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
        window->txtSaveFolder->setText(QString::fromStdString(folder));
        window->chkCopyClip->setChecked(false);
        window->chkAfterPreview->setChecked(false);
        window->chkAfterOpen->setChecked(false);
        ShowWindow();  // presses run once the window has been shown
        QApplication::processEvents();
    }

    void SetScreen(int32_t width, int32_t height, uint32_t colour)
    {
        grabber.windows[grabber.desktop] = ScreenRect{0, 0, width, height};
        grabber.colour = colour;
    }

    void Press() { ASSERT_TRUE(hotkeys.Press(kFullScreen)); }

    std::string Next() const { return window->txtNextSaveFile->text().toStdString(); }
    std::string Last() const { return window->txtLastSaveFile->text().toStdString(); }

    QTemporaryDir folder_;
};

TEST_F(CaptureFaultsTest, AnOptionFailingAfterTheSaveKeepsTheFileAndTheNextPressTakesTheNextName)
{
    struct Case {
        const char* what;
        std::function<void()> arrange;
        // The start of the message, for the file the failing press saved.
        std::function<std::string(const std::filesystem::path& file)> message;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"the clipboard held by another program",
         [this] {
             window->chkCopyClip->setChecked(true);
             clipboard.heldElsewhere = true;
         },
         [](const std::filesystem::path&) { return "クリップボードを開くことができません."; }, "capt_001.BMP",
         "capt_002.BMP"},
        // With no format the name ends in ".", which the preview has no reader for.
        {"the preview refusing the file",
         [this] {
             window->chkAfterPreview->setChecked(true);
             window->cboFileFormat->setCurrentIndex(-1);
             window->UpdateNextFileName();
         },
         [](const std::filesystem::path&) { return "拡張子 . の画像形式は処理できません."; }, "capt_001.", "capt_002."},
        {"the associated application failing to start",
         [this] {
             classesRoot.classes[".bmp"] = "image/bmp";
             classesRoot.SetCommand("image/bmp", "viewer %f");
             processLauncher.result = launch_result::FileNotFound;
             window->chkAfterOpen->setChecked(true);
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
        EXPECT_EQ(boxes.shown[0].text.rfind(c.message(folder / c.first), 0), 0u) << boxes.shown[0].text;
        EXPECT_EQ(ReadFile(folder / c.first).size(), 54u + 16 * 8 * 3);
        EXPECT_EQ(Last(), c.first);
        EXPECT_EQ(Next(), c.second);

        SetScreen(16, 8, kSecondColour);
        Press();
        EXPECT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(FirstPixelOf(folder / c.first), kFirstColour);
        EXPECT_EQ(FirstPixelOf(folder / c.second), kSecondColour);
        EXPECT_EQ(Last(), c.second);
        clipboard.heldElsewhere = false;
    }
}

}  // namespace
}  // namespace velmora::test_support
