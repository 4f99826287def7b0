#include <sys/wait.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

// GCC 12's leak checker died at the exit, at random, where a thread-local
// block of a loaded module lay 16 bytes into a page (sanitizer_defaults.cpp).
TEST(LeakCheckerExitTest, AThreadLocalBlockSixteenBytesIntoAPageLetsTheProgramEndCleanly)
{
    FILE* run = popen(VELMORA_MISPLACED_TLS_BLOCK " 2>&1", "r");
    ASSERT_NE(run, nullptr);
    std::string output;
    char buffer[4096];
    for (size_t read = 0; (read = std::fread(buffer, 1, sizeof buffer, run)) > 0;) {
        output.append(buffer, read);
    }
    const int status = pclose(run);
    if (output == "not placed\n") {
        GTEST_SKIP() << "this allocator puts no such block there";
    }
    EXPECT_EQ(output, "placed\n");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status;
}

}  // namespace
