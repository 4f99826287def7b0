/*
 * Binds the capture keys through the GNOME Shell extension, translating between the receiver's ids
 * and the target names the extension knows. Bind and Unbind go from id to target to name; a press
 * comes back as a name and leaves as the target's number. The reason for a refusal is kept per id
 * until the next Bind or Unbind of that id clears it.
 */
#include "platform/gnome/shell_extension_hotkeys.h"

#include <optional>
#include <utility>

#include "capture/capture_target.h"
#include "platform/platform_error.h"

namespace velmora {

QString ShellAccelerator(const KeyChord& chord)
{
    QString accelerator;
    for (const auto& [held, name] : {std::pair{chord.alt, "<Alt>"}, std::pair{chord.control, "<Control>"},
                                     std::pair{chord.shift, "<Shift>"}, std::pair{chord.super, "<Super>"}}) {
        if (held) {
            accelerator += name;
        }
    }
    return accelerator + QString::fromStdString(chord.keysym);
}

ShellExtensionHotkeys::ShellExtensionHotkeys(ShellExtension& extension) : extension_(extension)
{
    extension_.SetActivationHandler([this](const std::string& target) {
        // A name that matches no target is dropped, as is a press while no handler is set. The
        // lambda holds `this`, so no press may be delivered once this object is gone.
        if (const std::optional<CaptureTarget> pressed = CaptureTargetNamed(target); pressed && handler_) {
            handler_(static_cast<int32_t>(*pressed));
        }
    });
}

bool ShellExtensionHotkeys::Bind(int32_t id, const KeyChord& chord)
{
    // Clears the reason of an earlier try, so a refusal for an unknown id or an empty key leaves
    // RefusalOf empty.
    refusals_.erase(id);
    const std::optional<CaptureTarget> target = CaptureTargetOfHotkey(id);
    if (!target || chord.keysym.empty()) {
        return false;
    }
    if (!extension_.HearsPresses()) {
        refusals_[id] = "GNOME Shell の拡張機能からキーの押下を受け取れません";
        return false;
    }
    try {
        const ShellExtension::KeyBinding binding = extension_.BindKey(CaptureTargetName(*target), ShellAccelerator(chord));
        // The holder only supplies the reason; whether the key is bound is the extension's
        // separate flag, returned below.
        if (!binding.holder.empty()) {
            refusals_[id] = "GNOME がこのキーを自分の機能に使っています (設定 " + binding.holder +
                            ")。GNOME の「設定」→「キーボード」→「ショートカットの表示とカスタマイズ」でそのキーを外すか、"
                            "Velmora の「設定」→「キー設定」で別のキーを選んでください。";
        }
        return binding.bound;
    } catch (const PlatformError& error) {
        refusals_[id] = error.what();
        return false;
    }
}

void ShellExtensionHotkeys::Unbind(int32_t id)
{
    refusals_.erase(id);
    if (const std::optional<CaptureTarget> target = CaptureTargetOfHotkey(id)) {
        try {
            extension_.UnbindKey(CaptureTargetName(*target));
        } catch (const PlatformError&) {
            // An extension that no longer answers holds no keys: the shell
            // ungrabs them when it disables the extension or loses the program.
        }
    }
}

void ShellExtensionHotkeys::SetHandler(Handler handler)
{
    handler_ = std::move(handler);
}

std::string ShellExtensionHotkeys::RefusalOf(int32_t id) const
{
    const auto found = refusals_.find(id);
    return found == refusals_.end() ? std::string() : found->second;
}

}  // namespace velmora
