/*
 * EnterBench applies the bench's environment file to this process line by line and throws when it
 * cannot; EnterBenchToRunTests turns that exception into a message and a false result.
 */
#include "tests/support/bench_environment.h"

#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace velmora::test_support {
namespace {

void EnterBench()
{
    std::ifstream in(VELMORA_BENCH_DIR "/environment");
    if (!in) {
        throw std::runtime_error("no test bench in " VELMORA_BENCH_DIR
                                 ": run the test through ctest (its fixture bench makes it)");
    }
    // NAME=VALUE sets, a NAME alone removes; comments start with #.
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Only the first = splits the line: A=b=c sets A to "b=c", and A= sets A to an empty
        // value, which is not the same as removing it. Values already set are replaced.
        const size_t equals = line.find('=');
        const int changed = equals == std::string::npos
                                ? unsetenv(line.c_str())
                                : setenv(line.substr(0, equals).c_str(), line.c_str() + equals + 1, 1);
        // An empty name, as in the line "=x", makes setenv fail and ends here; the lines before it
        // stay applied.
        if (changed != 0) {
            throw std::runtime_error("the bench's environment has a line that names no variable: " + line);
        }
    }
}

}  // namespace

bool EnterBenchToRunTests()
{
    if (GTEST_FLAG_GET(list_tests)) {
        return true;
    }
    try {
        EnterBench();
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return false;
    }
    return true;
}

}  // namespace velmora::test_support
