#pragma once

#include <functional>

#include "platform/clipboard.h"

namespace velmora {

// The toolkit's clipboard where the compositor offers no data-control
// protocol. There Wayland lets only the program whose window has the
// keyboard focus set the selection, and the compositor ignores anyone else
// without a word: a capture copied while the focus is on another program's
// window never reaches the clipboard. The first such copy is reported, with
// what to do; the later ones go by unreported, the user having been told.
class FocusedWindowClipboard : public Clipboard {
public:
    // `focused` tells whether one of the program's windows has the keyboard
    // focus now.
    FocusedWindowClipboard(Clipboard& toolkit, std::function<bool()> focused);

    // Throws PlatformError for the first copy without the focus, and
    // whatever the toolkit's clipboard throws.
    void SetImage(const QImage& image) override;

private:
    Clipboard& toolkit_;
    std::function<bool()> focused_;
    bool told_ = false;
};

}  // namespace velmora
