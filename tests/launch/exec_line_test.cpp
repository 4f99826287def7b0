#include "launch/exec_line.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct ExecLineCase {
    const char* commandLine;
    const char* executable;
};

void PrintTo(const ExecLineCase& c, std::ostream* out)
{
    *out << testing::PrintToString(std::string(c.commandLine));
}

class ExecutableOfCommandLineTest : public testing::TestWithParam<ExecLineCase> {};

TEST_P(ExecutableOfCommandLineTest, TakesTheFirstFieldAfterQuoting)
{
    EXPECT_EQ(ExecutableOfCommandLine(GetParam().commandLine), GetParam().executable);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ExecutableOfCommandLineTest,
    testing::Values(
        ExecLineCase{"viewer %f", "viewer"},
        ExecLineCase{"/usr/bin/viewer", "/usr/bin/viewer"},
        ExecLineCase{"  viewer\t%U", "viewer"},
        // Fixed arguments of the program are dropped with the file placeholder.
        ExecLineCase{"env LANG=C viewer %f", "env"},
        ExecLineCase{"\"/opt/my apps/view er\" %f", "/opt/my apps/view er"},
        ExecLineCase{R"("/opt/a \"b\" \$c \`d\` \\e" %f)", R"(/opt/a "b" $c `d` \e)"},
        // Only the four reserved characters are escaped inside quotes.
        ExecLineCase{R"("/opt/a\nb" %f)", R"(/opt/a\nb)"},
        ExecLineCase{"/opt/pre\"fix b\"/viewer %f", "/opt/prefix b/viewer"},
        // Nothing is expanded.
        ExecLineCase{"$HOME/bin/viewer %f", "$HOME/bin/viewer"},
        ExecLineCase{"\"/opt/open quote %f", ""},
        ExecLineCase{"", ""},
        ExecLineCase{"   ", ""}));

}  // namespace
}  // namespace velmora
