#pragma once

class QWidget;

namespace velmora {

// Moves the window so that its frame is centred on the primary screen.
void CentreOnScreen(QWidget& window);

}  // namespace velmora
