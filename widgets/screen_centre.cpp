/*
 * Centres a window by its frame, title bar included, on the full primary screen, and leaves it
 * alone when there is none.
 */
#include "widgets/screen_centre.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace velmora {

void CentreOnScreen(QWidget& window)
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.frameGeometry();
        frame.moveCenter(screen->geometry().center());
        window.move(frame.topLeft());
    }
}

}  // namespace velmora
