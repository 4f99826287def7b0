/*
 * Checks the order and timing of the looks a caption flash gives a window, with a fake recording
 * each step. The fixture runs an event loop in real time so that later steps can happen, and Looks
 * reduces the record to its demand flags. The record is not cleared between calls, so each
 * expectation lists everything since the test began.
 */
#include "app/caption_flash.h"

#include <chrono>
#include <vector>

#include <QEventLoop>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/fakes/fake_window_attention.h"
#include "tests/support/offscreen_application.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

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
        // Gives up after 500 slices of 10 ms, so a flash that does not end cannot hang the test.
        for (int slice = 0; slice < 500 && flash.Running(); ++slice) {
            RunEventLoopFor(10ms);
        }
    }
    std::vector<bool> Looks() const
    {
        std::vector<bool> looks;
        for (const auto& step : attention.steps) {
            looks.push_back(step.demand);
        }
        return looks;
    }

    // Must come before window, since a QWidget needs an application; flash comes last because it
    // is built from attention and window.
    test_support::OffscreenApplication application_;
    QWidget window;
    fakes::FakeWindowAttention attention;
    CaptionFlash flash{attention, window};
};

TEST_F(CaptionFlashTest, AFlashDuringAFlashStartsTheFlashingAfresh)
{
    flash.FlashNotify(3, 0.25f);
    RunEventLoopFor(400ms);
    // At 0.25 s a step, 400 ms covers the steps at 0 and 250 ms but not the one at 500.
    ASSERT_EQ(Looks(), (std::vector<bool>{true, true}));
    const auto restart = std::chrono::steady_clock::now();
    flash.FlashNotify(3, 0.25f);
    RunEventLoopUntilStopped();
    EXPECT_EQ(Looks(), (std::vector<bool>{true, true, true, true, true, true, false}));
    // The second flash adds four demands and the normal look, five steps with four gaps of 250 ms
    // between them.
    EXPECT_GE(attention.steps.back().when - restart, 1000ms);
    for (const auto& step : attention.steps) {
        EXPECT_EQ(step.window, &window);
    }
}

TEST_F(CaptionFlashTest, StopSetsTheNormalLookAtOnceAndNothingFollows)
{
    flash.FlashNotify(3, 0.25f);
    flash.Stop();
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false}));
    // Longer than one 250 ms step, so a step still pending after Stop would show in the record.
    RunEventLoopFor(400ms);
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false}));
    flash.Stop();
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false}));
}

TEST_F(CaptionFlashTest, ACountOfZeroSwitchesOnceAndANegativeCountOnlyRestores)
{
    flash.FlashNotify(0, 0.01f);
    RunEventLoopUntilStopped();
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false}));
    flash.FlashNotify(-1, 0.01f);
    EXPECT_EQ(Looks(), (std::vector<bool>{true, false, false}));
    EXPECT_FALSE(flash.Running());
}

}  // namespace
}  // namespace velmora
