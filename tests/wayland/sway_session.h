#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include <QImage>
#include <QProcess>
#include <QStringList>

#include "platform/geometry.h"

namespace velmora::test_support {

// The headless sway session the bench started (tests/swaybench), or another
// bench's session (tests/kwinbench), and running programs in it as the
// bench's unprivileged user.
class SwaySession {
public:
    // The session of the bench in that folder; nullopt when the bench did
    // not start one (not root).
    static std::optional<SwaySession> Find(const std::filesystem::path& bench);

    uid_t Uid() const { return uid_; }
    // A variable of the session's environment; empty when it has none.
    std::string Variable(const std::string& name) const;
    // A clean environment for the session's programs, with the extra variables.
    QStringList Environment(const std::map<std::string, std::string>& extra = {}) const;
    // Starts the program as the session's user.
    void Start(QProcess& process, const std::string& program, const QStringList& arguments,
               const std::map<std::string, std::string>& extra = {}) const;
    // Runs it to its end; the exit code, or -1 when it did not end in time.
    int Run(const std::string& program, const QStringList& arguments, std::string* err = nullptr,
            const std::map<std::string, std::string>& extra = {}) const;

    // grim's picture of the whole screen (wlr-screencopy, as the user).
    QImage Grim(const std::filesystem::path& folder) const;
    // The layout tree as swaymsg gives it.
    std::string Tree() const;
    // The outputs, their modes, places, scales and transforms, as swaymsg gives them.
    std::string Outputs() const;

private:
    std::string Reply(const QString& messageType) const;

    std::map<std::string, std::string> variables_;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
};

// Waits, looking every 50 ms, until the condition holds or the deadline has
// passed (each look may start a program in the session); whether it held.
template <typename Condition>
bool WaitFor(Condition condition, std::chrono::milliseconds deadline = std::chrono::seconds(20))
{
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// Whether the 24-bit BMP file the program saves is there and complete.
bool CompleteBmp(const std::filesystem::path& file);

// A folder of the test's own that the session's user may write.
class UserFolder {
public:
    explicit UserFolder(const SwaySession& session);
    ~UserFolder();
    UserFolder(const UserFolder&) = delete;
    UserFolder& operator=(const UserFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // Makes the folder or file below it the user's.
    void GiveToUser(const std::filesystem::path& path) const;

private:
    std::filesystem::path path_;
    uid_t uid_;
};

}  // namespace velmora::test_support
