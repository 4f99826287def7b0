#pragma once

class QCoreApplication;

namespace velmora {

// Qt's own texts (standard buttons, the file dialog, edit menus) in Japanese,
// the program's language, from the translations installed with Qt. Without
// them installed the texts stay Qt's English ones.
void InstallQtTranslation(QCoreApplication& application);

}  // namespace velmora
