/*
 * Queues each request and drains the queue in one loop, entered only when ready and not already
 * draining. A request made from within a capture is just queued, and the outer loop takes it up.
 */
#include "hotkeys/hotkey_dispatcher.h"

#include <utility>

namespace velmora {

HotkeyDispatcher::HotkeyDispatcher(Capture capture) : capture_(std::move(capture)) {}

void HotkeyDispatcher::OnHotkey(int32_t id, CaptureAnswer answer)
{
    if (stopped_) {
        return;
    }
    pending_.emplace_back(id, std::move(answer));
    RunPending();
}

void HotkeyDispatcher::SetReady()
{
    ready_ = true;
    RunPending();
}

void HotkeyDispatcher::Stop(std::function<void()> then)
{
    if (stopped_) {
        return;
    }
    stopped_ = true;
    pending_.clear();
    if (running_) {
        afterStop_ = std::move(then);
        return;
    }
    then();
}

void HotkeyDispatcher::RunPending()
{
    if (!ready_ || running_) {
        return;
    }
    {
        running_ = true;
        // Clears the flag even when a capture throws, or no later request would run.
        struct Release {
            bool& running;
            ~Release() { running = false; }
        } release{running_};
        while (!pending_.empty()) {
            // Moved out and popped first, since the capture may change the queue.
            const auto [id, answer] = std::move(pending_.front());
            pending_.pop_front();
            capture_(id, answer);
        }
    }
    if (afterStop_) {
        std::exchange(afterStop_, nullptr)();
    }
}

}  // namespace velmora
