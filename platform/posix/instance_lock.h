#pragma once

#include <sys/types.h>

#include <string>

namespace velmora {

// A lock on a file that one process at a time holds, released by the kernel
// when the process ends, however it ends. A POSIX record lock, so that the
// kernel can name the process that holds it.
class InstanceLock {
public:
    enum class Outcome {
        Taken,          // this process holds it until the object goes
        HeldByAnother,  // Holder() holds it
        Failed,         // the file could not be opened or locked; Problem() says why
    };

    // Tries once, without waiting; makes the file when it is missing.
    explicit InstanceLock(const std::string& path);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Outcome Result() const { return outcome_; }
    pid_t Holder() const { return holder_; }
    const std::string& Problem() const { return problem_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    pid_t holder_ = 0;
    std::string problem_;
};

}  // namespace velmora
