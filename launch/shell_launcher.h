#pragma once

#include "platform/classes_root.h"
#include "platform/message_boxes.h"
#include "platform/process_launcher.h"

#include <string>

namespace velmora {

// Opens files in the applications associated with their extensions and
// reports every failure in a plain message box.
class ShellLauncher {
public:
    struct Collaborators {
        const ClassesRoot& classesRoot;
        ProcessLauncher& processLauncher;
        MessageBoxes& messageBoxes;
    };

    explicit ShellLauncher(Collaborators collaborators);

    // Starts the file's application with the path as its one argument and the
    // program's own folder as working folder. true when it was started; false
    // once the failure's message box has been closed.
    bool RelShellExecute(const std::string& path);

private:
    void ShowPlainMessage(const std::string& text);

    Collaborators collaborators_;
};

}  // namespace velmora
