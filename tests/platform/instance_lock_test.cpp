/*
 * Tests the lock between two real processes, and with a path where no file can be made. A forked
 * child takes the lock, reports by one byte through a pipe and waits on a second pipe while the
 * parent tries the same path.
 */
#include "platform/posix/instance_lock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(InstanceLock, OneProcessHoldsItAndTheOthersAreToldWhichUntilItEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const std::string path = folder.filePath("velmora.lock").toStdString();
    int locked[2];
    int release[2];
    ASSERT_EQ(pipe(locked), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // Without this the child would hold a write end itself, and its read below would never see
        // the end of the pipe.
        close(release[1]);
        const InstanceLock lock(path);
        char done = lock.Result() == InstanceLock::Outcome::Taken ? '+' : '-';
        if (write(locked[1], &done, 1) != 1 || read(release[0], &done, 1) < 0) {
            _exit(1);
        }
        // Ended without letting go of anything: the kernel releases the lock.
        _exit(0);
    }
    close(release[0]);
    close(locked[1]);
    char taken = 0;
    ASSERT_EQ(read(locked[0], &taken, 1), 1);
    ASSERT_EQ(taken, '+');

    {
        const InstanceLock second(path);
        EXPECT_EQ(second.Result(), InstanceLock::Outcome::HeldByAnother);
        EXPECT_EQ(second.Holder(), holder);
    }
    // Closing the last write end makes the child's read return 0, which it takes as the sign to
    // end. The lock is tried again only after waitpid.
    close(release[1]);
    int status = 0;
    ASSERT_EQ(waitpid(holder, &status, 0), holder);
    close(locked[0]);
    const InstanceLock afterwards(path);
    EXPECT_EQ(afterwards.Result(), InstanceLock::Outcome::Taken);
}

TEST(InstanceLock, AFolderThatCannotHoldTheFileSaysWhy)
{
    const InstanceLock lock("/nonexistent-velmora-folder/velmora.lock");
    EXPECT_EQ(lock.Result(), InstanceLock::Outcome::Failed);
    EXPECT_EQ(lock.Problem(), "/nonexistent-velmora-folder/velmora.lock: No such file or directory");
}

}  // namespace
}  // namespace velmora
