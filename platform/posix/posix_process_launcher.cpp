/*
 * Starts a program through an intermediate process and reports how the start went. Launch prepares
 * the spawn settings, a pipe and the argument array, then forks; the child spawns the program,
 * writes the resulting error number to the pipe and exits. The parent reaps the child, reads the
 * number and maps it to a LaunchOutcome. The settings and arguments are complete before the fork,
 * so the child only has to use them.
 */
#include "platform/posix/posix_process_launcher.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace velmora {

namespace {

// Takes an errno value, with 0 for success, so the number from the pipe can be passed in
// unchanged. ECHILD, which ReadSpawnError gives when no report came, ends in the default case.
LaunchOutcome LaunchOutcomeOf(int error)
{
    switch (error) {
    case 0:
        return LaunchOutcome::Started;
    case ENOENT:
        return LaunchOutcome::FileNotFound;
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG:
        return LaunchOutcome::PathNotFound;
    case EACCES:
    case EPERM:
        return LaunchOutcome::AccessDenied;
    case ENOEXEC:
        return LaunchOutcome::BadFormat;
    case ENOMEM:
    case EAGAIN:
    case EMFILE:
    case ENFILE:
        return LaunchOutcome::OutOfResources;
    default:
        return LaunchOutcome::OtherFailure;
    }
}

// The spawn's settings, made before the fork since the intermediate process
// may only make async-signal-safe calls.
class SpawnSettings {
public:
    // Each step runs only while error_ is 0, so error_ keeps the number of the first failure. The
    // posix_spawn functions return that number instead of setting errno.
    explicit SpawnSettings(const LaunchRequest& request)
    {
        posix_spawn_file_actions_init(&actions_);
        posix_spawnattr_init(&attributes_);
        error_ = posix_spawn_file_actions_addchdir_np(&actions_, request.workingFolder.c_str());
        // Only the standard streams reach the program: not our display connection or other files.
        if (error_ == 0) {
            error_ = posix_spawn_file_actions_addclosefrom_np(&actions_, STDERR_FILENO + 1);
        }
        // A fresh signal state, whatever this process blocks or ignores.
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        if (error_ == 0) {
            error_ = posix_spawnattr_setsigdefault(&attributes_, &all);
        }
        if (error_ == 0) {
            error_ = posix_spawnattr_setsigmask(&attributes_, &none);
        }
        if (error_ == 0) {
            // Without these flags the spawn ignores both signal sets made above.
            error_ = posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
        }
    }
    ~SpawnSettings()
    {
        posix_spawnattr_destroy(&attributes_);
        posix_spawn_file_actions_destroy(&actions_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    int error() const { return error_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }
    const posix_spawnattr_t* attributes() const { return &attributes_; }

private:
    posix_spawn_file_actions_t actions_;
    posix_spawnattr_t attributes_;
    int error_ = 0;
};

// All signals blocked for the lifetime of the object, so that no handler of
// ours runs in the intermediate process.
class BlockedSignals {
public:
    BlockedSignals()
    {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_SETMASK, &all, &previous_);
    }
    // Runs in the parent only: the child leaves through _exit inside RunIntermediate, and the
    // program gets its empty mask from SpawnSettings.
    ~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    BlockedSignals(const BlockedSignals&) = delete;
    BlockedSignals& operator=(const BlockedSignals&) = delete;

private:
    sigset_t previous_;
};

// Owns both ends of a pipe. O_CLOEXEC keeps them from leaking into a program that another thread
// starts meanwhile.
class Pipe {
public:
    Pipe() : error_(pipe2(ends_, O_CLOEXEC) == 0 ? 0 : errno) {}
    ~Pipe()
    {
        CloseWriteEnd();
        if (error_ == 0) {
            close(ends_[0]);
        }
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    int error() const { return error_; }
    int readEnd() const { return ends_[0]; }
    int writeEnd() const { return ends_[1]; }
    void CloseWriteEnd()
    {
        // The -1 keeps the destructor from closing the same number again, when it may already
        // belong to another file.
        if (error_ == 0 && ends_[1] >= 0) {
            close(ends_[1]);
            ends_[1] = -1;
        }
    }

private:
    // Must stay declared before error_: members are initialised in this order, and the other way
    // round the -1 values would overwrite the descriptors that pipe2 has just stored.
    int ends_[2] = {-1, -1};
    int error_;
};

// Reports success as well, as 0, so that the parent can tell it from a child that died early.
// Leaves with _exit, which skips the exit handlers and stdio buffers copied from the parent.
[[noreturn]] void RunIntermediate(const SpawnSettings& settings, char* const argv[], int reportTo)
{
    pid_t program = 0;
    const int error = posix_spawnp(&program, argv[0], settings.actions(), settings.attributes(), argv, environ);
    // The parent reads the spawn's error; a short write can only mean the parent is gone.
    [[maybe_unused]] const ssize_t written = write(reportTo, &error, sizeof error);
    _exit(0);
}

// Waits again when a signal interrupts the wait; unreaped, the intermediate would stay a zombie.
void Reap(pid_t intermediate)
{
    while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
}

int ReadSpawnError(int from)
{
    int error = 0;
    ssize_t count = 0;
    do {
        count = read(from, &error, sizeof error);
    } while (count < 0 && errno == EINTR);
    // The intermediate ended before it could report: a failure of no known kind.
    return count == static_cast<ssize_t>(sizeof error) ? error : ECHILD;
}

}  // namespace

LaunchOutcome PosixProcessLauncher::Launch(const LaunchRequest& request)
{
    const SpawnSettings settings(request);
    if (settings.error() != 0) {
        return LaunchOutcomeOf(settings.error());
    }
    Pipe report;
    if (report.error() != 0) {
        return LaunchOutcomeOf(report.error());
    }
    // An empty list would leave argv[0] null, with no program to look up.
    if (request.arguments.empty()) {
        return LaunchOutcome::FileNotFound;
    }
    // argv needs writable strings, which the const request cannot give. The copy must not change
    // once argv points into it.
    std::vector<std::string> arguments = request.arguments;
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid_t intermediate = 0;
    int forkError = 0;
    {
        const BlockedSignals blocked;
        intermediate = fork();
        if (intermediate == 0) {
            RunIntermediate(settings, argv.data(), report.writeEnd());
        }
        // Saved at once, before a later call can change errno.
        forkError = errno;
    }
    if (intermediate < 0) {
        return LaunchOutcomeOf(forkError);
    }
    // While this process holds a write end, a read from an empty pipe would block instead of
    // seeing its end when the child died without reporting.
    report.CloseWriteEnd();
    // Reaping before reading cannot deadlock: one int fits in the pipe's buffer, so the child
    // never waits for a reader.
    Reap(intermediate);
    return LaunchOutcomeOf(ReadSpawnError(report.readEnd()));
}

}  // namespace velmora
