/*
 * Passes each image to the wrapped clipboard, then throws once, at the first non-null copy made
 * without the focus.
 */
#include "platform/wayland/focused_window_clipboard.h"

#include <utility>

#include "platform/platform_error.h"

namespace velmora {

FocusedWindowClipboard::FocusedWindowClipboard(Clipboard& toolkit, std::function<bool()> focused)
    : toolkit_(toolkit), focused_(std::move(focused))
{
}

void FocusedWindowClipboard::SetImage(const QImage& image)
{
    // Tried all the same: a compositor may let it through.
    toolkit_.SetImage(image);
    // Clearing the clipboard never uses up the single notice.
    if (image.isNull() || focused_() || told_) {
        return;
    }
    told_ = true;
    throw PlatformError(
        "クリップボードを開くことができません: このデスクトップでは、キー入力を受けているウィンドウのプログラムしか"
        "クリップボードにコピーできません。Velmora のウィンドウを選んでからキャプチャすればコピーされます "
        "(このお知らせは一度だけ出ます)");
}

}  // namespace velmora
