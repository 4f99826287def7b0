/*
 * Moves the main window's values between their struct and the settings file, opening a store for
 * each call so that one batch covers them all.
 */
#include "settings/window_settings.h"

#include "settings/settings_store.h"

namespace velmora {

WindowSettings ReadWindowSettings(const std::string& settingsFile)
{
    const SettingsStore store(settingsFile);
    // The values fill WindowSettings by position, so this order must match its fields; swapping
    // two neighbours of the same type would still compile.
    return {store.Read(settings::Left),         store.Read(settings::Top),
            store.Read(settings::SaveFolder),   store.Read(settings::FileHeader),
            store.Read(settings::FileSerNum),   store.Read(settings::FileType),
            store.Read(settings::CopyClip),     store.Read(settings::AfterPreview),
            store.Read(settings::AfterOpen),    store.Read(settings::AfterNotify),
            store.Read(settings::PixelFormat)};
}

void WriteWindowSettings(const std::string& settingsFile, const WindowSettings& values)
{
    SettingsStore store(settingsFile);
    store.Write(settings::Left, values.left);
    store.Write(settings::Top, values.top);
    store.Write(settings::SaveFolder, values.saveFolder);
    store.Write(settings::FileHeader, values.fileHeader);
    store.Write(settings::FileSerNum, values.fileSerNum);
    store.Write(settings::FileType, values.fileType);
    store.Write(settings::CopyClip, values.copyClip);
    store.Write(settings::AfterPreview, values.afterPreview);
    store.Write(settings::AfterOpen, values.afterOpen);
    store.Write(settings::AfterNotify, values.afterNotify);
    store.Write(settings::PixelFormat, values.pixelFormat);
    // Up to here the file's content is untouched: a Write that throws skips this call, and the
    // store is destroyed with its batch.
    store.Close();
}

}  // namespace velmora
