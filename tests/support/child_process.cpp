/*
 * Forks children for tests: InChildProcess brings a string back through a pipe, and
 * KillWhileWriting cuts an endless loop short with a signal. Both wait for the child they forked,
 * so it does not linger as a zombie. Two small helpers age a file and list a folder.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

namespace velmora::test_support {

std::string InChildProcess(const std::function<std::string()>& work)
{
    int channel[2];
    if (::pipe(channel) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child < 0) {
        return "no child";
    }
    // The child must leave through _exit: a normal exit would run the handlers and flush the stdio
    // buffers it copied from the test's process.
    if (child == 0) {
        ::close(channel[0]);
        const std::string report = work();
        const ssize_t written = ::write(channel[1], report.data(), report.size());
        ::_exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    // The parent's write end is closed by now, or read would never report the end. Reading comes
    // before waitpid because a report larger than the pipe holds would block the child in write
    // while the parent waited.
    std::string report;
    char buffer[4096];
    for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<size_t>(got));
    }
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? report : "the child failed: " + report;
}

void KillWhileWriting(const std::function<void(int run)>& writeOnce, std::mt19937& random, int longestWait)
{
    // Drawn in microseconds: a longestWait of 5 gives 0 to 5000.
    const std::chrono::microseconds wait(std::uniform_int_distribution<int>(0, longestWait * 1000)(random));
    const pid_t child = ::fork();
    if (child == 0) {
        for (int run = 0;; ++run) {
            writeOnce(run);
        }
    }
    // This return must come before the kill: with a pid of -1, kill signals every process it may
    // reach.
    if (child < 0) {
        return;
    }
    std::this_thread::sleep_for(wait);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
}

void MakeOld(const std::filesystem::path& file)
{
    const timespec hourAgo{std::time(nullptr) - 3600, 0};
    // The first entry is the access time, the second the modification time. For a symbolic link
    // the link itself is aged, not its target.
    const timespec times[2] = {hourAgo, hourAgo};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace velmora::test_support
