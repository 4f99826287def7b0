/*
 * Checks ExpandExecLine, which turns the Exec line of a desktop entry into a list of program
 * arguments or refuses it. A table of lines runs against one fixed set of field values, each with
 * its expected list or nothing. An empty icon needs other values, so it has a test of its own.
 */
#include "launch/exec_line.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using Arguments = std::vector<std::string>;

// The path holds a space and the URI a percent sign, so a value that was split or expanded a
// second time after being filled in would show.
const ExecFieldValues kValues{
    .path = "/home/u/my shots/capt_001.BMP",
    .uri = "file:///home/u/my%20shots/capt_001.BMP",
    .icon = "org.example.Viewer",
    .name = "画像ビューア",
    .location = "/usr/share/applications/org.example.Viewer.desktop",
};

struct ExecLineCase {
    const char* line;
    std::optional<Arguments> arguments;  // nothing: the line is refused
};

// GoogleTest finds this by its name and the argument's type. Without it, a failing case would be
// shown as the raw bytes of the struct.
void PrintTo(const ExecLineCase& c, std::ostream* out)
{
    *out << testing::PrintToString(std::string(c.line));
}

class ExpandExecLineTest : public testing::TestWithParam<ExecLineCase> {};

TEST_P(ExpandExecLineTest, GivesTheProgramWithEveryArgument)
{
    EXPECT_EQ(ExpandExecLine(GetParam().line, kValues), GetParam().arguments);
}

// Some lines turn on small differences. A field of one deprecated code vanishes, while x%dy keeps
// its letters as xy, and a quoted empty field stays as an empty argument. %i alone yields two
// arguments. %%f yields a plain %f that is not expanded again. The refused lines have an open
// quote, an unknown code, a percent sign with nothing after it, or no program name left once
// expanded.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExpandExecLineTest,
    testing::Values(
        ExecLineCase{"viewer %f", Arguments{"viewer", "/home/u/my shots/capt_001.BMP"}},
        // Wrapped programs keep their fixed arguments.
        ExecLineCase{"env LANG=C viewer %f", Arguments{"env", "LANG=C", "viewer", "/home/u/my shots/capt_001.BMP"}},
        ExecLineCase{"/usr/bin/flatpak run --branch=stable --file-forwarding org.example.Viewer @@u %U @@",
                     Arguments{"/usr/bin/flatpak", "run", "--branch=stable", "--file-forwarding", "org.example.Viewer",
                               "@@u", "file:///home/u/my%20shots/capt_001.BMP", "@@"}},
        ExecLineCase{"  viewer\t--new-window  %F ", Arguments{"viewer", "--new-window", "/home/u/my shots/capt_001.BMP"}},
        ExecLineCase{"viewer --open=%u", Arguments{"viewer", "--open=file:///home/u/my%20shots/capt_001.BMP"}},
        // Quoting is undone first, so a code inside quotes still counts.
        ExecLineCase{"\"/opt/my apps/view er\" \"%f\"", Arguments{"/opt/my apps/view er", "/home/u/my shots/capt_001.BMP"}},
        ExecLineCase{R"("/opt/a \"b\" \$c \`d\` \\e" %f)",
                     Arguments{R"(/opt/a "b" $c `d` \e)", "/home/u/my shots/capt_001.BMP"}},
        // Only the four reserved characters are escaped inside quotes; outside them a backslash is literal.
        ExecLineCase{R"("/opt/a\nb" c\d)", Arguments{R"(/opt/a\nb)", R"(c\d)"}},
        ExecLineCase{"/opt/pre\"fix b\"/viewer \"\"", Arguments{"/opt/prefix b/viewer", ""}},
        ExecLineCase{"viewer %i --name %c --entry=%k %f",
                     Arguments{"viewer", "--icon", "org.example.Viewer", "--name", "画像ビューア",
                               "--entry=/usr/share/applications/org.example.Viewer.desktop",
                               "/home/u/my shots/capt_001.BMP"}},
        ExecLineCase{"viewer --zoom=100%% %%f", Arguments{"viewer", "--zoom=100%", "%f"}},
        // Deprecated codes go, and so does a field made of one alone.
        ExecLineCase{"viewer %d %D %n %N %v %m x%dy %f", Arguments{"viewer", "xy", "/home/u/my shots/capt_001.BMP"}},
        // An entry without a file code takes no files.
        ExecLineCase{"viewer --empty", Arguments{"viewer", "--empty"}},
        // Nothing is expanded but the field codes.
        ExecLineCase{"$HOME/bin/viewer ~/x %f", Arguments{"$HOME/bin/viewer", "~/x", "/home/u/my shots/capt_001.BMP"}},
        ExecLineCase{"\"/opt/open quote %f", std::nullopt},
        ExecLineCase{"viewer %x %f", std::nullopt},
        ExecLineCase{"viewer 50%", std::nullopt},
        ExecLineCase{"%m", std::nullopt},
        ExecLineCase{"\"\" %f", std::nullopt},
        ExecLineCase{"", std::nullopt},
        ExecLineCase{"   ", std::nullopt}));

TEST(ExpandExecLine, AnEmptyIconGivesNoArguments)
{
    // With no icon, %i must leave neither a lone --icon nor an empty argument behind.
    ExecFieldValues values = kValues;
    values.icon.clear();
    EXPECT_EQ(ExpandExecLine("viewer %i %f", values), (Arguments{"viewer", "/home/u/my shots/capt_001.BMP"}));
}

}  // namespace
}  // namespace velmora
