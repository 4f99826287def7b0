#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QProcess>

#include "tests/support/test_display.h"

namespace velmora::test_support {

// A temporary home for one run of the real program: its settings file, its
// save folder and a log of the message boxes it shows.
class VelmoraHome {
public:
    VelmoraHome();
    ~VelmoraHome();
    VelmoraHome(const VelmoraHome&) = delete;
    VelmoraHome& operator=(const VelmoraHome&) = delete;

    const std::filesystem::path& Root() const { return root_; }
    std::filesystem::path Captures() const { return root_ / "captures"; }
    std::filesystem::path SettingsFile() const { return root_ / "config" / "Halvane" / "Velmora.ini"; }
    std::filesystem::path MessageLog() const { return root_ / "messages.log"; }
    // The session's runtime folder, where the lock of a session without a bus goes.
    std::filesystem::path Runtime() const { return root_ / "runtime"; }

    // Writes the settings file: the save folder and the given extra lines of [Setting].
    void WriteSettings(const std::filesystem::path& saveFolder, const std::string& settingLines = {}) const;
    std::string SettingsText() const;
    // The message boxes shown so far, one entry each: "caption|icon|text".
    std::vector<std::string> Messages() const;
    // Makes a viewer the user's default application for files of the MIME
    // type; once started it writes its argument count and first argument,
    // one a line, to the file it gives.
    std::filesystem::path AssociateRecordingViewer(const std::string& mimeType) const;
    // What that viewer was started with, once it has been; nothing until then.
    static std::optional<std::vector<std::string>> RecordedStart(const std::filesystem::path& record);

private:
    std::filesystem::path root_;
};

// The real program, started on the virtual display in a VelmoraHome.
class VelmoraProcess {
public:
    // `environment` adds to or replaces the variables of the program's X11 session.
    VelmoraProcess(const VelmoraHome& home, TestDisplay& display,
                   const std::map<std::string, std::string>& environment = {});
    ~VelmoraProcess();
    VelmoraProcess(const VelmoraProcess&) = delete;
    VelmoraProcess& operator=(const VelmoraProcess&) = delete;

    // Waits until a top-level window of the program has the title, shown or
    // not; false when none comes.
    bool WaitForTitledWindow(const std::string& title,
                             std::chrono::milliseconds deadline = std::chrono::seconds(60)) const;
    // Waits until the main window is shown (viewable, as a person sees it);
    // false when it never is.
    bool WaitForMainWindow(std::chrono::milliseconds deadline = std::chrono::seconds(60));
    XWindowId MainWindow() const { return mainWindow_; }
    // The program's shown top-level windows other than the main window (its boxes and dialogs).
    std::vector<XWindowId> OtherWindows() const;
    // Waits until the program shows this many windows besides the main window.
    bool WaitForOtherWindows(size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(30)) const;
    // Waits until the program shows a popup, such as a menu (or, asked for
    // false, until it shows none): a window that passes the window manager by.
    bool WaitForPopup(std::chrono::milliseconds deadline = std::chrono::seconds(30), bool shown = true) const;
    // Asks the main window to close, as its close box does, and waits for the program to end.
    bool Close(std::chrono::milliseconds deadline = std::chrono::seconds(60));
    bool Running() const { return process_.state() != QProcess::NotRunning; }
    // Sends the signal, as a session's end does, and waits for the program to end.
    bool EndBySignal(int signal, std::chrono::milliseconds deadline = std::chrono::seconds(60));
    // 0 also when the program died of a signal: check Crashed() too.
    int ExitCode() const { return process_.exitCode(); }
    bool Crashed() const { return process_.exitStatus() == QProcess::CrashExit; }

private:
    std::vector<XWindowId> ShownWindows() const;

    TestDisplay& display_;
    QProcess process_;
    XWindowId mainWindow_ = 0;
};

// The process's top-level windows that are shown, its popups aside.
std::vector<XWindowId> ShownWindowsOf(const TestDisplay& display, long pid);

// Another start of the program in the home, run to its end.
struct FinishedRun {
    int exitCode = -1;
    std::string err;
};
FinishedRun RunToEnd(const VelmoraHome& home, const QStringList& arguments = {});

// Waits until the file exists with exactly the size.
bool WaitForFile(const std::filesystem::path& path, uintmax_t size,
                 std::chrono::milliseconds deadline = std::chrono::seconds(30));
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);

}  // namespace velmora::test_support
