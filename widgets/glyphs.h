#pragma once

#include <QIcon>
#include <QPixmap>

class QAbstractButton;

namespace velmora {

// The small pictures on the forms' buttons and in the folder chooser.
enum class Glyph {
    OpenFolder,   // a folder with its lid up: choose a folder
    First,        // a bar and two triangles pointing left: back to the start
    Close,        // an open door: quit
    Ok,           // a check mark
    Cancel,       // a cross
    FolderClosed,
    FolderOpened,
};

inline constexpr int GlyphSize = 16;

// The glyph at GlyphSize, in colour or as the embossed grey of a disabled button.
QPixmap GlyphPixmap(Glyph glyph, bool greyed = false);
// Both images, the grey one for the disabled state.
QIcon GlyphIcon(Glyph glyph);
void SetGlyph(QAbstractButton& button, Glyph glyph);

}  // namespace velmora
