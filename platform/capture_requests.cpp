/*
 * Passes a capture's outcome to a send function at most once: the first Saved or Failed uses it
 * up, and destroying a Caller still unanswered sends a failure.
 */
#include "platform/capture_requests.h"

#include <utility>

namespace velmora {

struct CaptureAnswer::Caller {
    explicit Caller(Send sendAnswer) : send(std::move(sendAnswer)) {}
    ~Caller() { Give("Velmora が終了したため、キャプチャは保存されませんでした"); }
    Caller(const Caller&) = delete;
    Caller& operator=(const Caller&) = delete;

    void Give(const std::optional<std::string>& failure)
    {
        if (send) {
            // Emptied before the call, so an answer given during it sends nothing.
            std::exchange(send, nullptr)(failure);
        }
    }

    Send send;
};

CaptureAnswer::CaptureAnswer(Send send) : caller_(std::make_shared<Caller>(std::move(send))) {}

void CaptureAnswer::Saved() const
{
    if (caller_) {
        caller_->Give(std::nullopt);
    }
}

void CaptureAnswer::Failed(const std::string& message) const
{
    if (caller_) {
        caller_->Give(message);
    }
}

}  // namespace velmora
