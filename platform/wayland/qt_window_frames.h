#pragma once

namespace velmora {

// Qt learns at its first Wayland window whether it could draw window frames
// itself, and to find out brings up EGL: the GPU's driver, or without one the
// LLVM-based software renderer, some 50 MB resident and tens of milliseconds
// at the start, for windows that it draws with the CPU anyway. Where the
// compositor draws the frames (it offers xdg-decoration, and Qt asks it to),
// Qt is told to draw none, unless the user has set that already. Qt reads the
// setting once; it is taken back once the first windows are shown, so that
// the programs Velmora starts do not inherit it.
class QtFramesLeftToCompositor {
public:
    explicit QtFramesLeftToCompositor(bool compositorDrawsFrames);
    ~QtFramesLeftToCompositor();
    QtFramesLeftToCompositor(const QtFramesLeftToCompositor&) = delete;
    QtFramesLeftToCompositor& operator=(const QtFramesLeftToCompositor&) = delete;

    // Takes the setting back, where this set it.
    void Restore();

private:
    bool set_ = false;
};

}  // namespace velmora
