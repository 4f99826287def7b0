#pragma once

#include "platform/key_chord.h"

namespace velmora {

// The key kglobalaccel is to bind for a chord: a Qt key code with Qt's
// modifier bits, as KWin names the key press the chord makes (on the usual
// Latin layouts). KWin names a press after the symbol it produces and leaves
// out the modifiers that chose that symbol: Alt+PrintScreen is SysReq, and
// Shift with a digit its punctuation mark. 0 for a chord whose press KWin
// names by a symbol not known here (Shift with a digit or a keypad digit,
// Ctrl+Pause) or keeps for itself (Ctrl+Alt+F1 to F12 switch the console),
// and for a chord without key.
int KGlobalAccelKeyOf(const KeyChord& chord);

}  // namespace velmora
