#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/x11/x11_attention.h"
#include "platform/x11/x11_platform.h"
#include "tests/support/test_display.h"
#include "tests/support/wait_until.h"
#include "tests/x11/x11_test_windows.h"

namespace velmora {
namespace {

using test_support::WaitUntil;

class X11AttentionTest : public ::testing::Test {
protected:
    test_support::TestDisplay client;
    std::unique_ptr<X11Platform> platform = X11Platform::Open();
};

TEST_F(X11AttentionTest, AFlashAsksForAttentionOnceAndTheNormalLookWithdrawsItBeforeReturning)
{
    // Partly covered by the focused window: mutter and marco let only a window
    // that others cover ask for attention.
    const auto window = client.CreateWindow("Velmora flashing", {100, 100}, 200, 120, 0x808080);
    const auto other = client.CreateWindow("Velmora focused", {250, 150}, 200, 120, 0x404040);
    ASSERT_TRUE(client.Activate(other));
    ScreenGrabber& grabber = platform->Grabber();
    const auto flashed = [&] { return client.IsUrgent(window) && client.DemandsAttention(window); };
    const auto normal = [&] { return !client.IsUrgent(window) && !client.DemandsAttention(window); };

    // Later switches of a flash keep the request: toggling it is what crashes openbox.
    grabber.FlashWindow(HandleOf(window), true);
    ASSERT_TRUE(WaitUntil(flashed));
    grabber.FlashWindow(HandleOf(window), true);
    EXPECT_FALSE(WaitUntil(normal, std::chrono::milliseconds(300)));
    // Withdrawn, and seen so by the window manager, when the call returns.
    grabber.FlashWindow(HandleOf(window), false);
    EXPECT_TRUE(normal());
    // Not asked for again until the window manager's own blinking has surely ended.
    grabber.FlashWindow(HandleOf(window), true);
    EXPECT_FALSE(WaitUntil(flashed, std::chrono::milliseconds(300)));
    std::this_thread::sleep_for(X11Attention::kRest);
    grabber.FlashWindow(HandleOf(window), true);
    EXPECT_TRUE(WaitUntil(flashed));
    grabber.FlashWindow(HandleOf(window), false);
    EXPECT_TRUE(normal());
}

TEST_F(X11AttentionTest, BeepLeavesTheConnectionUsable)
{
    platform->Sound().MessageBeep();
    platform->Sound().MessageBeep();
    // The sounds start from the event loop.
    WaitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(platform->Grabber().GetWindowRect(platform->Grabber().GetDesktopWindow()));
}

}  // namespace
}  // namespace velmora
