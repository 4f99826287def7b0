/*
 * Loads Qt's Japanese texts and installs them, or drops the translator when loading fails.
 */
#include "platform/qt/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace velmora {

void InstallQtTranslation(QCoreApplication& application)
{
    // Parented to the application, since installing does not transfer ownership.
    auto* translator = new QTranslator(&application);
    if (translator->load("qtbase_ja", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    } else {
        delete translator;
    }
}

}  // namespace velmora
