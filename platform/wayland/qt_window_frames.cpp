/*
 * Sets a Qt environment variable while the object needs it, and removes it at Restore or
 * destruction, whichever comes first.
 */
#include "platform/wayland/qt_window_frames.h"

#include <QByteArray>
#include <QtGlobal>

namespace velmora {
namespace {

const char kNoQtFrames[] = "QT_WAYLAND_DISABLE_WINDOWDECORATION";

}  // namespace

QtFramesLeftToCompositor::QtFramesLeftToCompositor(bool compositorDrawsFrames)
    : set_(compositorDrawsFrames && !qEnvironmentVariableIsSet(kNoQtFrames))
{
    if (set_) {
        qputenv(kNoQtFrames, QByteArray("1"));
    }
}

QtFramesLeftToCompositor::~QtFramesLeftToCompositor()
{
    Restore();
}

void QtFramesLeftToCompositor::Restore()
{
    // A value the user had set leaves set_ false, so it is kept.
    if (set_) {
        qunsetenv(kNoQtFrames);
        set_ = false;
    }
}

}  // namespace velmora
