/*
 * Takes a write lock on a whole file without waiting and, when that is refused, asks the kernel
 * who holds it. The constructor does all the work and leaves the result in the fields.
 */
#include "platform/posix/instance_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

// A length of 0 reaches to the end of the file however long it is, so an empty file can be locked
// too.
flock WholeFile(short type)
{
    flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

}  // namespace

InstanceLock::InstanceLock(const std::string& path)
{
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) {
        problem_ = path + ": " + std::strerror(errno);
        return;
    }
    // A holder that ends between the two calls lets the lock go: then try again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        flock wanted = WholeFile(F_WRLCK);
        if (::fcntl(fd_, F_SETLK, &wanted) == 0) {
            outcome_ = Outcome::Taken;
            return;
        }
        // These two mean that another process holds a conflicting lock; no other error is worth a
        // retry.
        if (errno != EACCES && errno != EAGAIN) {
            break;
        }
        flock held = WholeFile(F_WRLCK);
        if (::fcntl(fd_, F_GETLK, &held) != 0) {
            break;
        }
        if (held.l_type != F_UNLCK) {
            outcome_ = Outcome::HeldByAnother;
            holder_ = held.l_pid;
            return;
        }
    }
    problem_ = path + ": " + std::strerror(errno);
}

// The descriptor stays open until here because closing it drops the lock.
InstanceLock::~InstanceLock()
{
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

}  // namespace velmora
