/*
 * Turns blocked signals into handler calls on Qt's event loop. Blocking and reading share one set,
 * since a signal left unblocked would take its normal action instead of waiting for the signalfd.
 * A pending signal makes that descriptor readable, the notifier fires, and ReadPending empties it.
 */
#include "platform/posix/session_signals.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include <QSocketNotifier>

#include "platform/platform_error.h"

namespace velmora {
namespace {

sigset_t SessionSignalSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSessionSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

}  // namespace

void BlockSessionSignals()
{
    const sigset_t set = SessionSignalSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

struct SessionSignalReader::Watch {
    explicit Watch(int descriptor) : fd(descriptor), notifier(descriptor, QSocketNotifier::Read) {}
    ~Watch() { ::close(fd); }
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    int fd;
    QSocketNotifier notifier;
};

SessionSignalReader::SessionSignalReader(Handler handler) : handler_(std::move(handler))
{
    const sigset_t set = SessionSignalSet();
    // Non-blocking, so that the loop in ReadPending ends when nothing is pending instead of
    // freezing the event loop.
    const int fd = ::signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (fd < 0) {
        throw PlatformError(std::string("シグナルを受け取れません: ") + std::strerror(errno));
    }
    watch_ = std::make_unique<Watch>(fd);
    // Signals that came before are read as soon as the event loop runs.
    QObject::connect(&watch_->notifier, &QSocketNotifier::activated, [this] { ReadPending(); });
}

// Defined here because unique_ptr needs the complete Watch to delete it.
SessionSignalReader::~SessionSignalReader() = default;

void SessionSignalReader::ReadPending()
{
    signalfd_siginfo info{};
    // Standard signals do not queue: two SIGTERMs sent before a read arrive as one record.
    while (::read(watch_->fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
        handler_(static_cast<int>(info.ssi_signo));
    }
}

}  // namespace velmora
