#include "platform/wayland/paste_transfer.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace velmora {
namespace {

// write() without SIGPIPE: blocked for this thread while it writes, and one
// raised by this write taken back before it could be delivered.
ssize_t WriteWithoutSigpipe(int fd, const char* data, size_t size)
{
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    sigset_t pending;
    sigpending(&pending);
    const bool alreadyPending = sigismember(&pending, SIGPIPE) == 1;
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &previous);
    const ssize_t written = write(fd, data, size);
    const int error = errno;
    if (written < 0 && error == EPIPE && !alreadyPending) {
        const timespec noWait{};
        while (sigtimedwait(&pipeSignal, nullptr, &noWait) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    errno = error;
    return written;
}

}  // namespace

PasteTransfer::PasteTransfer(int fd, QByteArray bytes) : fd_(fd), bytes_(std::move(bytes))
{
    const int flags = fcntl(fd_, F_GETFL);
    if (flags < 0 || fcntl(fd_, F_SETFL, flags | O_NONBLOCK) < 0) {
        // Written to as it is, a blocking pipe could hold the program up.
        Finish();
        return;
    }
    writable_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Write);
    writable_->setEnabled(false);
    QObject::connect(writable_.get(), &QSocketNotifier::activated, [this] { WriteMore(); });
    WriteMore();
}

PasteTransfer::~PasteTransfer()
{
    Finish();
}

void PasteTransfer::WriteMore()
{
    while (written_ < bytes_.size()) {
        const ssize_t written = WriteWithoutSigpipe(fd_, bytes_.constData() + written_,
                                                    static_cast<size_t>(bytes_.size() - written_));
        if (written > 0) {
            written_ += written;
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            writable_->setEnabled(true);
            return;
        } else {
            // The reader has gone (EPIPE) or cannot take more: it sees the
            // data end, and has nothing else to be told.
            break;
        }
    }
    Finish();
}

void PasteTransfer::Finish()
{
    if (writable_) {
        writable_->setEnabled(false);
    }
    if (fd_ >= 0) {
        close(fd_);
        fd_ = -1;
    }
}

}  // namespace velmora
