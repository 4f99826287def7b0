/*
 * Decides whether this process may run as the session's one, and passes on what other starts ask
 * of it. ClaimSession tries the bus name first and turns to the lock file only when the bus is
 * unavailable. Requests arrive through the two callbacks given to service_, which forward them to
 * handlers set separately; until then a capture is answered with a failure and an activation is
 * dropped.
 */
#include "app/single_instance.h"

#include <signal.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <utility>

#include "capture/capture_target.h"
#include "platform/posix/instance_lock.h"
#include "platform/posix/session_signals.h"

namespace velmora {
namespace {

constexpr char kLockFileName[] = "velmora.lock";
// The line a start that finds another one running leaves on standard error.
constexpr char kAlreadyRunningText[] = "Velmora はすでに起動しています";

// The session's runtime folder, by the XDG rule: only an absolute path counts.
std::optional<std::filesystem::path> RuntimeFolder()
{
    const char* folder = std::getenv("XDG_RUNTIME_DIR");
    // An empty value is turned down by the second test, since its first character is the
    // terminator.
    if (folder == nullptr || folder[0] != '/') {
        return std::nullopt;
    }
    return std::filesystem::path(folder);
}

std::string ShownText()
{
    return std::string(kAlreadyRunningText) + "。そのウィンドウを前面に出します";
}

std::string NotShownText(const std::string& problem)
{
    return std::string(kAlreadyRunningText) + "（ウィンドウを前面に出せません: " + problem + "）";
}

}  // namespace

SingleInstance::SingleInstance(std::string settingsFile)
    : settingsFile_(std::move(settingsFile)),
      service_([this](const std::string& target, CaptureAnswer answer) { OnCapture(target, std::move(answer)); },
               [this] { OnActivate(); })
{
}

// Defined here because the header only declares InstanceLock, and unique_ptr needs the whole type
// to delete it.
SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::ClaimSession(std::string& told)
{
    std::string busProblem;
    switch (service_.ClaimName(busProblem)) {
    case RunningInstanceService::Claim::Claimed:
        return Claim::Runs;
    case RunningInstanceService::Claim::HeldByAnother: {
        std::string problem;
        told = ActivateRunningInstance(problem) ? ShownText() : NotShownText(problem);
        return Claim::AlreadyRunning;
    }
    case RunningInstanceService::Claim::Unavailable:
        // Not final: the reason is kept for RequestsProblem, and the lock file below decides
        // instead.
        requestsProblem_ = busProblem;
        break;
    }

    std::filesystem::path folder;
    if (const std::optional<std::filesystem::path> runtime = RuntimeFolder()) {
        folder = *runtime;
    } else {
        // With settings in /home/me/conf/Velmora.ini, the lock becomes /home/me/conf/velmora.lock.
        folder = std::filesystem::path(settingsFile_).parent_path();
        std::error_code ignored;  // a folder that cannot be made fails the lock, which says why
        std::filesystem::create_directories(folder, ignored);
    }
    auto lock = std::make_unique<InstanceLock>((folder / kLockFileName).string());
    switch (lock->Result()) {
    case InstanceLock::Outcome::Taken:
        // Moved into the member so that the lock object outlives this call; the local one would be
        // destroyed on return.
        lock_ = std::move(lock);
        return Claim::Runs;
    case InstanceLock::Outcome::HeldByAnother:
        // A result of 0 means the signal was sent, not that the window has appeared.
        told = ::kill(lock->Holder(), kShowWindowSignal) == 0 ? ShownText() : NotShownText(std::strerror(errno));
        return Claim::AlreadyRunning;
    case InstanceLock::Outcome::Failed:
        break;
    }
    told = "ほかに Velmora が起動していないか確かめられません: " + lock->Problem();
    return Claim::Runs;
}

const std::string& SingleInstance::RequestsProblem() const
{
    return requestsProblem_;
}

void SingleInstance::SetActivationHandler(std::function<void()> handler)
{
    activationHandler_ = std::move(handler);
}

void SingleInstance::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
}

void SingleInstance::OnCapture(const std::string& target, CaptureAnswer answer)
{
    // The name is checked before the handler, so an unknown target gets its own message even while
    // no handler is set.
    const std::optional<CaptureTarget> named = CaptureTargetNamed(target);
    if (!named) {
        answer.Failed("不明なキャプチャの種類です: " + target);
        return;
    }
    if (!handler_) {
        answer.Failed("Velmora はまだキャプチャを受け付けていません");
        return;
    }
    handler_(static_cast<int32_t>(*named), std::move(answer));
}

void SingleInstance::OnActivate()
{
    if (activationHandler_) {
        activationHandler_();
    }
}

}  // namespace velmora
