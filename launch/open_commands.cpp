#include "launch/open_commands.h"

#include "naming/next_file_name.h"

#include <filesystem>

namespace velmora {

namespace {

// Only a to z: the extension's other bytes (UTF-8 among them) stay as they are.
std::string WithCapitalLetters(std::string text)
{
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

bool IsOpenedByOpenAll(const std::string& name)
{
    const std::string extension = WithCapitalLetters(FileExtension(name));
    return extension == ".BMP" || extension == ".JPG";
}

}  // namespace

void OpenLastFile(FileOpener& opener, SystemSound& sound, const std::string& saveFolder,
                  const std::string& lastSaveFile)
{
    if (lastSaveFile.empty()) {
        sound.Bell();
        return;
    }
    opener.Open(JoinFolder(saveFolder, lastSaveFile));
}

void OpenChosenFile(FileOpener& opener, const std::optional<std::string>& chosenPath)
{
    if (chosenPath) {
        opener.Open(*chosenPath);
    }
}

void OpenAllFiles(FileOpener& opener, const std::string& saveFolder,
                  const std::function<void()>& processMessages)
{
    // Each call owns its listing, so a nested open-all or a capture that adds a
    // file while events are handled cannot disturb it.
    std::error_code error;
    for (std::filesystem::directory_iterator listing(JoinFolder(saveFolder, ""), error);
         !error && listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        processMessages();
        const std::filesystem::directory_entry& entry = *listing;
        const std::string name = entry.path().filename().string();
        // Directories and special files (FIFOs, sockets, devices, dangling links) are never opened.
        std::error_code typeError;
        if (!entry.is_regular_file(typeError) || !IsOpenedByOpenAll(name)) {
            continue;
        }
        opener.Open(JoinFolder(saveFolder, name));
    }
}

}  // namespace velmora
