#pragma once

#include "platform/clipboard.h"
#include "platform/gnome/shell_extension.h"

namespace velmora {

// The clipboard set by GNOME Shell through the program's extension, as PNG,
// whichever window has the focus; the shell serves the pastes.
class ShellExtensionClipboard : public Clipboard {
public:
    explicit ShellExtensionClipboard(ShellExtension& extension);

    void SetImage(const QImage& image) override;

private:
    ShellExtension& extension_;
};

}  // namespace velmora
