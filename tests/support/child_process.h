#pragma once

#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace velmora::test_support {

// Runs `work` in a child process, away from what the test's process keeps
// and with nothing it changes coming back, and returns what it reported (or
// why it could not).
std::string InChildProcess(const std::function<std::string()>& work);

// Runs `writeOnce` over and over (its argument counts the runs) in a child
// process of its own and kills that child with SIGKILL after a random wait of
// up to `longestWait` milliseconds, so that the kill meets it wherever it is.
// Returns once the child is gone. The child runs nothing else of the test.
void KillWhileWriting(const std::function<void(int run)>& writeOnce, std::mt19937& random, int longestWait);

// Sets the file's times an hour back, past any age a sweep waits for.
void MakeOld(const std::filesystem::path& file);

// The names in the folder, in order.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);

}  // namespace velmora::test_support
