#include "hotkeys/hotkey_dispatcher.h"

#include <utility>

namespace velmora {

HotkeyDispatcher::HotkeyDispatcher(Capture capture) : capture_(std::move(capture)) {}

void HotkeyDispatcher::OnHotkey(int32_t id)
{
    pending_.push_back(id);
    RunPending();
}

void HotkeyDispatcher::SetReady()
{
    ready_ = true;
    RunPending();
}

void HotkeyDispatcher::RunPending()
{
    if (!ready_ || running_) {
        return;
    }
    running_ = true;
    struct Release {
        bool& running;
        ~Release() { running = false; }
    } release{running_};
    while (!pending_.empty()) {
        const int32_t id = pending_.front();
        pending_.pop_front();
        capture_(id);
    }
}

}  // namespace velmora
