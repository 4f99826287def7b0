#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "platform/x11/x11_attention.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_platform.h"
#include "platform/x11/x11_screen_capture.h"
#include "tests/fakes/fake_control_locator.h"
#include "tests/support/test_display.h"
#include "tests/support/wait_until.h"

namespace velmora {
namespace {

using test_support::WaitUntil;

class X11AttentionTest : public ::testing::Test {
protected:
    test_support::TestDisplay client;
    std::unique_ptr<X11Connection> connection = X11Connection::Open({});
    X11Attention attention{*connection};
};

TEST_F(X11AttentionTest, AFlashAsksForAttentionOnceAndTheNormalLookWithdrawsItBeforeReturning)
{
    // Partly covered by the focused window: mutter and marco let only a window
    // that others cover ask for attention.
    const auto window = client.CreateWindow("Velmora flashing", {100, 100}, 200, 120, 0x808080);
    const auto other = client.CreateWindow("Velmora focused", {250, 150}, 200, 120, 0x404040);
    ASSERT_TRUE(client.Activate(other));
    const auto flashed = [&] { return client.IsUrgent(window) && client.DemandsAttention(window); };
    const auto normal = [&] { return !client.IsUrgent(window) && !client.DemandsAttention(window); };

    // Later switches of a flash keep the request: toggling it is what crashes openbox.
    attention.Request(window);
    ASSERT_TRUE(WaitUntil(flashed));
    attention.Request(window);
    EXPECT_FALSE(WaitUntil(normal, std::chrono::milliseconds(300)));
    // Withdrawn, and seen so by the window manager, when the call returns.
    attention.Withdraw(window);
    EXPECT_TRUE(normal());
    // Not asked for again until the window manager's own blinking has surely ended.
    attention.Request(window);
    EXPECT_FALSE(WaitUntil(flashed, std::chrono::milliseconds(300)));
    std::this_thread::sleep_for(X11Attention::kRest);
    attention.Request(window);
    EXPECT_TRUE(WaitUntil(flashed));
    attention.Withdraw(window);
    EXPECT_TRUE(normal());
}

TEST_F(X11AttentionTest, AWindowThatHasGoneIsLeftAloneWithoutAnError)
{
    const auto window = client.CreateWindow("Velmora vanishing", {100, 100}, 200, 150, 0x808080);
    client.DestroyWindow(window);
    constexpr test_support::XWindowId kNeverMade = 0x7ABCDEF;
    for (const test_support::XWindowId gone : {window, kNeverMade}) {
        attention.Request(gone);
        attention.Withdraw(gone);
    }
    fakes::FakeControlLocator controls;
    EXPECT_TRUE(X11ScreenCapture(*connection, false, controls).Capture(CaptureTarget::FullScreen))
        << "the connection survived";
}

TEST(X11SoundTest, BeepLeavesTheConnectionUsable)
{
    test_support::TestDisplay client;
    const std::unique_ptr<X11Platform> platform = X11Platform::Open();
    platform->Sound().Bell();
    platform->Sound().Bell();
    // The sounds start from the event loop.
    WaitUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(platform->Screen().Capture(CaptureTarget::FullScreen));
}

}  // namespace
}  // namespace velmora
