#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace velmora {

// What a capture handed over by another program (`velmora --capture`) owes its
// caller, who waits for it: Saved() once the file is saved, or Failed() with
// the program's message; the first of them counts and the rest do nothing. An
// answer never given is given when its last copy goes: nothing was saved,
// since Velmora ended first. An empty answer (a key press) answers nobody.
class CaptureAnswer {
public:
    // Sends the answer: no text once saved, the message when not.
    using Send = std::function<void(const std::optional<std::string>& failure)>;

    CaptureAnswer() = default;
    explicit CaptureAnswer(Send send);

    void Saved() const;
    void Failed(const std::string& message) const;

private:
    struct Caller;
    std::shared_ptr<Caller> caller_;
};

// The captures other programs hand over, each with the hotkey identifier of
// its target, delivered from whichever event loop runs.
class CaptureRequests {
public:
    using Handler = std::function<void(int32_t id, CaptureAnswer answer)>;

    virtual ~CaptureRequests() = default;
    // Without a handler a request is answered at once that nothing was captured.
    virtual void SetHandler(Handler handler) = 0;
};

}  // namespace velmora
