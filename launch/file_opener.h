#pragma once

#include "platform/application_activator.h"
#include "platform/message_boxes.h"
#include "platform/mime_associations.h"
#include "platform/process_launcher.h"

#include <optional>
#include <string>

namespace velmora {

// Opens files in the applications associated with their extensions and
// reports every failure in a plain message box.
class FileOpener {
public:
    struct Collaborators {
        const MimeAssociations& mimeAssociations;
        ProcessLauncher& processLauncher;
        ApplicationActivator& applicationActivator;
        MessageBoxes& messageBoxes;
    };

    explicit FileOpener(Collaborators collaborators);

    // Starts the file's application as its desktop entry says: asked over
    // D-Bus when it is activatable there, otherwise (or when that fails) from
    // its Exec line with the field codes standing for the file, in a terminal
    // when the entry asks for one, in the entry's working folder or else the
    // program's own folder; on Windows, through the shell (the process
    // launcher there), as the file's type is registered. true when it was
    // started; false once the failure's message box has been closed.
    bool Open(const std::string& path);

    // Opens the folder as Open opens a file, in the default application of
    // folders (inode/directory).
    bool OpenFolder(const std::string& folder);

private:
    bool OpenIn(const std::optional<ApplicationEntry>& application, const std::string& path);
    void ShowNoApplication(const std::string& path);
    void ShowPlainMessage(const std::string& text);
    void ShowStartFailure(const std::string& path, LaunchOutcome outcome, const std::string& executable);

    Collaborators collaborators_;
};

}  // namespace velmora
