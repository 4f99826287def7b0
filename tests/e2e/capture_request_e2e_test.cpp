// `velmora --capture ...` handing captures to the real program on the virtual display.
#include <filesystem>
#include <string>

#include <QProcess>
#include <gtest/gtest.h>

#include "tests/e2e/velmora_session.h"
#include "tests/support/private_session_bus.h"
#include "tests/support/wait_until.h"

namespace velmora::test_support {
namespace {

struct Finished {
    int exitCode = -1;
    std::string err;
};

Finished RunVelmora(const QStringList& arguments)
{
    QProcess process;
    process.start(VELMORA_EXECUTABLE, arguments);
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), process.readAllStandardError().toStdString()};
}

class CaptureRequestEndToEnd : public testing::Test {
protected:
    PrivateSessionBus bus;
    TestDisplay display;
    VelmoraHome home;
};

TEST_F(CaptureRequestEndToEnd, EachRequestSavesTheCaptureAPressWouldSave)
{
    home.WriteSettings(home.Captures(), "AfterPreview=0\n");
    VelmoraProcess velmora(home, display);
    ASSERT_TRUE(velmora.WaitForMainWindow());
    const ScreenRect screen = display.ScreenArea();
    const uintmax_t headerSize = 54;
    const uintmax_t rowSize = ((static_cast<uintmax_t>(screen.Width()) * 24 + 31) / 32) * 4;

    const Finished full = RunVelmora({"--capture", "full"});
    EXPECT_EQ(full.exitCode, 0) << full.err;
    EXPECT_EQ(full.err, "");
    EXPECT_TRUE(WaitForFile(home.Captures() / "capt_001.BMP", headerSize + rowSize * screen.Height()));
    // The active window is the main window itself, with its frame.
    const Finished active = RunVelmora({"--capture=active"});
    EXPECT_EQ(active.exitCode, 0) << active.err;
    EXPECT_TRUE(WaitUntil([&] {
        std::error_code error;
        return std::filesystem::file_size(home.Captures() / "capt_002.BMP", error) > headerSize;
    }));
    EXPECT_TRUE(home.Messages().empty());
}

TEST_F(CaptureRequestEndToEnd, WithNoProgramRunningTheRequestSaysSoAndFails)
{
    const Finished request = RunVelmora({"--capture", "full"});
    EXPECT_EQ(request.exitCode, 1);
    EXPECT_NE(request.err.find("起動中の Velmora が見つかりません"), std::string::npos) << request.err;
}

}  // namespace
}  // namespace velmora::test_support
