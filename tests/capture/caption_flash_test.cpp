/*
 * Runs CaptionFlash on a real Qt event loop and reads back, from a fake grabber, the looks it set
 * and when. A call sets the first look at once; the later ones come from timers and need the loop
 * to run.
 */
#include "capture/caption_flash.h"

#include <chrono>
#include <vector>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/fakes/fake_screen_grabber.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

constexpr WindowHandle kWindow{9};

// The order of the members matters: QCoreApplication keeps references to argc_ and argv_, and
// flash uses screen, so each is declared after what it needs and destroyed before it.
class CaptionFlashTest : public testing::Test {
protected:
    void RunEventLoopFor(std::chrono::milliseconds time)
    {
        QEventLoop loop;
        QTimer::singleShot(time, &loop, &QEventLoop::quit);
        loop.exec();
    }
    void RunEventLoopUntilStopped()
    {
        // Gives up after 500 slices of 10 ms, about 5 seconds, so a flash that never ends fails
        // the test instead of hanging it.
        for (int slice = 0; slice < 500 && flash.Running(); ++slice) {
            RunEventLoopFor(10ms);
        }
    }
    std::vector<bool> Looks() const
    {
        std::vector<bool> looks;
        for (const auto& step : screen.flashes) {
            looks.push_back(step.invert);
        }
        return looks;
    }

    int argc_ = 1;
    char name_[6] = "flash";
    char* argv_[1] = {name_};
    QCoreApplication application_{argc_, argv_};
    fakes::FakeScreenGrabber screen;
    CaptionFlash flash{screen};
};

TEST_F(CaptionFlashTest, AFlashDuringAFlashStartsTheFlashingAfresh)
{
    flash.FlashNotify(kWindow, 3, 0.25f);
    RunEventLoopFor(400ms);
    // Looks at 0 and 250 ms; the next would be due at 500 ms.
    ASSERT_EQ(Looks(), (std::vector<bool>{true, true}));
    const auto restart = std::chrono::steady_clock::now();
    flash.FlashNotify(kWindow, 3, 0.25f);
    RunEventLoopUntilStopped();
    // The restart adds no normal look between. Its own run is four inverted looks, at 0, 250, 500
    // and 750 ms, then the normal one at 1000 ms.
    EXPECT_EQ(Looks(), (std::vector<bool>{true, true, true, true, true, true, false}));
    EXPECT_GE(screen.flashes.back().when - restart, 1000ms);
    for (const auto& step : screen.flashes) {
        EXPECT_EQ(step.window, kWindow);
    }
}

TEST_F(CaptionFlashTest, StopSetsTheNormalLookAtOnceAndNothingFollows)
{
    flash.FlashNotify(kWindow, 3, 0.25f);
    flash.Stop();
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false}));
    // Longer than the 250 ms interval, so a timer still running would show.
    RunEventLoopFor(400ms);
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false}));
    flash.Stop();
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false}));
}

TEST_F(CaptionFlashTest, ACountOfZeroSwitchesOnceAndANegativeCountOnlyRestores)
{
    flash.FlashNotify(kWindow, 0, 0.01f);
    RunEventLoopUntilStopped();
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false}));
    flash.FlashNotify(kWindow, -1, 0.01f);
    // The normal look is there without the event loop having run.
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(flash.Running());
}

}  // namespace
}  // namespace velmora
