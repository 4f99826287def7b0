/*
 * Runs programs inside a headless sway session that is already up, as that session's user, and
 * collects what they print or draw. Find reads the session's variables and looks up the user's
 * ids; Start applies both to a program and leaves it running, while Run, Grim and Reply build on
 * it and wait for the end. UserFolder supplies a temporary folder which that user owns, so
 * programs started this way can write there. CompleteBmp lets a test poll for a picture that
 * another process is still writing.
 */
#include "tests/wayland/sway_session.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace velmora::test_support {
namespace {

namespace fs = std::filesystem;

}  // namespace

std::optional<SwaySession> SwaySession::Find(const fs::path& bench)
{
    std::ifstream file(bench / "session.env");
    if (!file) {
        return std::nullopt;
    }
    SwaySession session;
    std::string line;
    while (std::getline(file, line)) {
        // Only the first equals sign splits the line, so "A=b=c" stores "b=c" under A.
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            session.variables_[line.substr(0, equals)] = line.substr(equals + 1);
        }
    }
    const passwd* user = getpwnam(session.variables_["VELMORA_BENCH_USER"].c_str());
    if (user == nullptr) {
        throw std::runtime_error("the bench's user is missing");
    }
    session.uid_ = user->pw_uid;
    session.gid_ = user->pw_gid;
    // The name has served for the lookup; erasing it keeps it out of the environment of started
    // programs.
    session.variables_.erase("VELMORA_BENCH_USER");
    return session;
}

std::string SwaySession::Variable(const std::string& name) const
{
    const auto found = variables_.find(name);
    return found != variables_.end() ? found->second : std::string();
}

QStringList SwaySession::Environment(const std::map<std::string, std::string>& extra) const
{
    // Later layers win: the session's variables, the fixed PATH, the sanitizers' settings, then
    // the caller's extras. Nothing else of the test's own environment gets through.
    std::map<std::string, std::string> all = variables_;
    all["PATH"] = "/usr/local/bin:/usr/bin:/bin";
    // The sanitizers' settings of the test, for the program under test.
    for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            all[name] = value;
        }
    }
    for (const auto& [name, value] : extra) {
        all[name] = value;
    }
    QStringList environment;
    for (const auto& [name, value] : all) {
        environment << QString::fromStdString(name + "=" + value);
    }
    return environment;
}

void SwaySession::Start(QProcess& process, const std::string& program, const QStringList& arguments,
                        const std::map<std::string, std::string>& extra) const
{
    process.setEnvironment(Environment(extra));
    // The test's own folder may be one the user cannot enter.
    process.setWorkingDirectory("/");
    // setpriv runs the program in its own place, so the process is the program.
    QStringList setpriv{"--reuid=" + QString::number(uid_), "--regid=" + QString::number(gid_), "--clear-groups",
                        "--", QString::fromStdString(program)};
    process.start("setpriv", setpriv + arguments);
    // This waits for setpriv only. A program that setpriv cannot execute shows up later, as a
    // failing exit code.
    if (!process.waitForStarted(10000)) {
        throw std::runtime_error("could not start " + program);
    }
}

// Returns -1 for a timeout or a crash; after a timeout err is left as it was.
int SwaySession::Run(const std::string& program, const QStringList& arguments, std::string* err,
                     const std::map<std::string, std::string>& extra) const
{
    QProcess process;
    Start(process, program, arguments, extra);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    if (err != nullptr) {
        *err = process.readAllStandardError().toStdString();
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

QImage SwaySession::Grim(const fs::path& folder) const
{
    const fs::path file = folder / "grim.ppm";
    // With the old picture gone, an earlier one cannot pass for the new.
    fs::remove(file);
    if (Run("grim", {"-t", "ppm", QString::fromStdString(file.string())}) != 0) {
        throw std::runtime_error("grim failed");
    }
    return QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
}

std::string SwaySession::Tree() const
{
    return Reply("get_tree");
}

std::string SwaySession::Outputs() const
{
    return Reply("get_outputs");
}

std::string SwaySession::Reply(const QString& messageType) const
{
    QProcess process;
    Start(process, "swaymsg", {"-r", "-t", messageType});
    process.waitForFinished(10000);
    return process.readAllStandardOutput().toStdString();
}

bool CompleteBmp(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    char header[26] = {};
    // A missing file or one shorter than 26 bytes counts as not complete yet.
    if (!stream.read(header, sizeof header)) {
        return false;
    }
    int32_t offset = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::memcpy(&offset, header + 10, sizeof offset);
    std::memcpy(&width, header + 18, sizeof width);
    std::memcpy(&height, header + 22, sizeof height);
    // Rows of three bytes a pixel are padded to a multiple of four: a width of 150 gives 450
    // bytes, stored as 452. The height may be negative for rows stored top down, hence its
    // absolute value below.
    const uintmax_t rowBytes = (static_cast<uintmax_t>(width) * 3 + 3) / 4 * 4;
    std::error_code error;
    return fs::file_size(file, error) ==
           static_cast<uintmax_t>(offset) + rowBytes * static_cast<uintmax_t>(std::abs(height));
}

UserFolder::UserFolder(const SwaySession& session) : uid_(session.Uid())
{
    char pattern[] = "/tmp/velmora-sway-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
    // mkdtemp opens the folder to its creator alone, so the user can enter only after this.
    GiveToUser(path_);
}

UserFolder::~UserFolder()
{
    std::error_code error;
    fs::remove_all(path_, error);
}

void UserFolder::GiveToUser(const fs::path& path) const
{
    // The group stays unchanged, and only this one path changes hands, not what lies inside it.
    if (chown(path.c_str(), uid_, static_cast<gid_t>(-1)) != 0) {
        throw std::runtime_error("chown failed: " + path.string());
    }
}

}  // namespace velmora::test_support
