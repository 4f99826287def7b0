#pragma once

#include <string>
#include <string_view>

#include <QString>

namespace velmora {

// Texts that stand for file names travel between the settings, the controls
// and the file system as bytes, which need not be UTF-8 (a folder named in
// Latin-1, say). Each byte that is not part of valid UTF-8 is shown as the
// lone surrogate U+DC80 to U+DCFF and turned back into that byte, so the bytes
// come back unchanged, also around the parts of a text that the user edits.
QString TextFromBytes(std::string_view bytes);
std::string BytesFromText(const QString& text);

}  // namespace velmora
