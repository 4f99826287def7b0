/*
 * Checks how hotkey presses become captures that run one at a time. A press goes in through
 * OnHotkey, waits until SetReady has been called and no other capture is running, and then reaches
 * the capture function with its identifier and an answer. The answer tells whoever asked whether
 * the picture was saved or why not. Stop ends this: waiting presses are answered with a failure,
 * and its callback runs once the running capture has returned.
 */
#include "hotkeys/hotkey_dispatcher.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(HotkeyDispatcher, PressesBeforeTheWindowIsReadyWaitAndRunInOrder)
{
    // 101 comes before 100 on purpose, so that running in order of identifier instead of arrival
    // would fail.
    std::vector<int32_t> captured;
    HotkeyDispatcher dispatcher([&](int32_t id, const CaptureAnswer&) { captured.push_back(id); });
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
    // The capture function has to call the dispatcher it is being built into, so it goes through a
    // pointer that is set after construction and before the first press.
    HotkeyDispatcher* self = nullptr;
    HotkeyDispatcher dispatcher([&](int32_t id, const CaptureAnswer&) {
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

// The exception passes out of OnHotkey to the caller. Were the dispatcher still to count the
// failed capture as running, the second press would only wait: it would not throw, and runs would
// stay at 1.
TEST(HotkeyDispatcher, AFailedCaptureDoesNotBlockTheNextPress)
{
    int runs = 0;
    HotkeyDispatcher dispatcher([&](int32_t, const CaptureAnswer&) {
        ++runs;
        throw std::runtime_error("capture failed");
    });
    dispatcher.SetReady();
    EXPECT_THROW(dispatcher.OnHotkey(100), std::runtime_error);
    EXPECT_THROW(dispatcher.OnHotkey(100), std::runtime_error);
    EXPECT_EQ(runs, 2);
}

// An answer that records what its caller was told.
CaptureAnswer RecordedAnswer(std::vector<std::string>& told)
{
    // No failure is recorded as "saved". The list is held by reference, so it must outlive the
    // answer.
    return CaptureAnswer([&told](const std::optional<std::string>& failure) { told.push_back(failure.value_or("saved")); });
}

TEST(HotkeyDispatcher, AHandedOverCaptureBringsItsAnswerToTheCapture)
{
    std::vector<std::string> told;
    HotkeyDispatcher dispatcher([&](int32_t id, const CaptureAnswer& answer) {
        if (id == 100) {
            answer.Saved();
        }
    });
    // The press waits together with its answer, which stays untold until the capture runs.
    dispatcher.OnHotkey(100, RecordedAnswer(told));
    EXPECT_TRUE(told.empty());
    dispatcher.SetReady();
    EXPECT_EQ(told, (std::vector<std::string>{"saved"}));
    // An answer the capture never gives is given once the capture has let it go.
    dispatcher.OnHotkey(101, RecordedAnswer(told));
    // Stops the test here if no second answer came, since told[1] would then be out of range.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_NE(told[1], "saved");
}

TEST(HotkeyDispatcher, StoppingLetsTheRunningCaptureEndThenDropsTheRest)
{
    std::vector<std::string> events;
    std::vector<std::string> told;
    HotkeyDispatcher* self = nullptr;
    HotkeyDispatcher dispatcher([&](int32_t id, const CaptureAnswer& answer) {
        events.push_back("start " + std::to_string(id));
        if (id == 100) {
            // The session ends while this capture's message box is open.
            self->OnHotkey(101, RecordedAnswer(told));
            // Called from inside capture 100, so the callback must be held back until that capture
            // has returned; "stopped" therefore follows "end 100".
            self->Stop([&] { events.push_back("stopped"); });
            self->OnHotkey(102, RecordedAnswer(told));
        }
        answer.Saved();
        events.push_back("end " + std::to_string(id));
    });
    self = &dispatcher;
    dispatcher.SetReady();
    dispatcher.OnHotkey(100, RecordedAnswer(told));
    EXPECT_EQ(events, (std::vector<std::string>{"start 100", "end 100", "stopped"}));
    // Presses 101 and 102 are refused while capture 100 is still running, so their failures come
    // before its "saved".
    ASSERT_EQ(told.size(), 3u);
    EXPECT_EQ(told[0], "Velmora が終了したため、キャプチャは保存されませんでした");
    EXPECT_EQ(told[1], "Velmora が終了したため、キャプチャは保存されませんでした");
    EXPECT_EQ(told[2], "saved");

    // Once stopped, a further press starts no capture and a second Stop does not run its callback,
    // so the three events stay as they are.
    dispatcher.OnHotkey(100);
    dispatcher.Stop([&] { events.push_back("stopped again"); });
    EXPECT_EQ(events.size(), 3u);
}

TEST(HotkeyDispatcher, StoppingWhileNoCaptureRunsGoesOnAtOnce)
{
    bool stopped = false;
    HotkeyDispatcher dispatcher([&](int32_t, const CaptureAnswer&) { ADD_FAILURE() << "a capture ran"; });
    dispatcher.OnHotkey(100);
    dispatcher.Stop([&] { stopped = true; });
    EXPECT_TRUE(stopped);
    // Getting ready after the stop must not revive the press that was waiting; the capture
    // function fails the test if it runs.
    dispatcher.SetReady();
}

}  // namespace
}  // namespace velmora
