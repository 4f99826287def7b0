#include "hotkeys/hotkey_dispatcher.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(HotkeyDispatcher, PressesBeforeTheWindowIsReadyWaitAndRunInOrder)
{
    std::vector<int32_t> captured;
    HotkeyDispatcher dispatcher([&](int32_t id) { captured.push_back(id); });
    dispatcher.OnHotkey(101);
    dispatcher.OnHotkey(100);
    EXPECT_TRUE(captured.empty());
    dispatcher.SetReady();
    EXPECT_EQ(captured, (std::vector<int32_t>{101, 100}));
    dispatcher.OnHotkey(102);
    EXPECT_EQ(captured, (std::vector<int32_t>{101, 100, 102}));
}

TEST(HotkeyDispatcher, APressDuringACaptureRunsAfterItNotInsideIt)
{
    // A capture whose message box runs an event loop receives presses meanwhile.
    std::vector<std::string> events;
    HotkeyDispatcher* self = nullptr;
    HotkeyDispatcher dispatcher([&](int32_t id) {
        events.push_back("start " + std::to_string(id));
        if (id == 100) {
            self->OnHotkey(101);
            self->OnHotkey(102);
        }
        events.push_back("end " + std::to_string(id));
    });
    self = &dispatcher;
    dispatcher.SetReady();
    dispatcher.OnHotkey(100);
    EXPECT_EQ(events, (std::vector<std::string>{"start 100", "end 100", "start 101", "end 101", "start 102",
                                                "end 102"}));
}

TEST(HotkeyDispatcher, AFailedCaptureDoesNotBlockTheNextPress)
{
    int runs = 0;
    HotkeyDispatcher dispatcher([&](int32_t) {
        ++runs;
        throw std::runtime_error("capture failed");
    });
    dispatcher.SetReady();
    EXPECT_THROW(dispatcher.OnHotkey(100), std::runtime_error);
    EXPECT_THROW(dispatcher.OnHotkey(100), std::runtime_error);
    EXPECT_EQ(runs, 2);
}

}  // namespace
}  // namespace velmora
