#pragma once

#include <string>

#include <QDBusConnection>

namespace velmora {

// Where the program's GNOME Shell extension stands in this session.
enum class ExtensionState {
    NoShell,     // the desktop is not GNOME Shell
    Loaded,      // the extension answers
    Refused,     // the extension answers another program (the installed one)
    Disabled,    // the shell knows it but it is not enabled
    NotLoaded,   // installed, but the shell started before it was: it loads at the next login
    Failed,      // the shell could not run it
    Absent,      // not installed
};

struct ExtensionStatus {
    ExtensionState state = ExtensionState::NoShell;
    // The shell's reason where it could not run the extension; the program
    // the extension answers where it refused this one.
    std::string error;
};

// Asks the bus, the extension itself, then GNOME Shell's extension list;
// `installed` says whether the extension's files lie in one of the data folders.
ExtensionStatus ShellExtensionStatus(QDBusConnection& bus, bool installed);

// Whether the extension lies in the user's or the system's data folders.
bool ShellExtensionInstalled();

// What to tell the user, in the place of a target the session's other back
// ends cannot capture, of how to make the extension work; empty where
// nothing would help (loaded, absent, or not GNOME).
std::string ShellExtensionAdvice(const ExtensionStatus& status);

}  // namespace velmora
