#pragma once

#include <map>
#include <string>

#include <QString>

#include "platform/gnome/shell_extension.h"
#include "platform/hotkey_service.h"

namespace velmora {

// The chord as GNOME's accelerators spell it: "<Alt><Control>Print".
QString ShellAccelerator(const KeyChord& chord);

// The capture keys, bound in GNOME Shell by the program's extension; a key
// that GNOME keeps for itself is refused, naming the setting that holds it.
class ShellExtensionHotkeys : public HotkeyService {
public:
    explicit ShellExtensionHotkeys(ShellExtension& extension);

    bool Bind(int32_t id, const KeyChord& chord) override;
    void Unbind(int32_t id) override;
    void SetHandler(Handler handler) override;
    std::string RefusalOf(int32_t id) const override;

private:
    ShellExtension& extension_;
    Handler handler_;
    std::map<int32_t, std::string> refusals_;
};

}  // namespace velmora
