/*
 * Checks the command line parser from argument list to exit code. A table first pins the action
 * for each list, the second test the target a capture request carries, and the last what
 * AnswerWithoutRunning() writes and returns for a parsed result. The parser works from left to
 * right: help or version ends the reading, while a bad argument met earlier makes the whole line a
 * misuse.
 */
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/command_line.h"

namespace velmora {
namespace {

using Action = CommandLine::Action;

struct Case {
    std::vector<std::string> arguments;
    Action action;
    std::string errorNames;  // the argument a misuse report must name
};

TEST(CommandLineTest, ArgumentListsGiveTheirAction)
{
    const std::vector<Case> cases = {
        {{}, Action::Run, {}},
        {{"--"}, Action::Run, {}},
        {{"--help"}, Action::ShowHelp, {}},
        {{"-h"}, Action::ShowHelp, {}},
        {{"--version"}, Action::ShowVersion, {}},
        // The first of help and version answers; what follows it is not read.
        {{"--version", "--help"}, Action::ShowVersion, {}},
        {{"--help", "--no-such-option"}, Action::ShowHelp, {}},
        // Anything met before them is.
        {{"--no-such-option", "--help"}, Action::Misuse, "--no-such-option"},
        {{"-x"}, Action::Misuse, "-x"},
        {{"--versio"}, Action::Misuse, "--versio"},
        {{"--help=yes"}, Action::Misuse, "--help=yes"},
        // The program takes no file or other plain argument, also after "--".
        {{"capt_001.BMP"}, Action::Misuse, "capt_001.BMP"},
        {{"-"}, Action::Misuse, "-"},
        {{"--", "--help"}, Action::Misuse, "--help"},
        // A capture request names its target, in the next argument or after "=".
        {{"--capture", "full"}, Action::Capture, {}},
        {{"--capture=mouse"}, Action::Capture, {}},
        {{"--capture", "window"}, Action::Misuse, "window"},
        {{"--capture=Full"}, Action::Misuse, "Full"},
        {{"--capture"}, Action::Misuse, "--capture"},
        {{"--capture", "active", "--capture", "bogus"}, Action::Misuse, "bogus"},
        {{"--capture", "active", "extra"}, Action::Misuse, "extra"},
        {{"--capture", "active", "--help"}, Action::ShowHelp, {}},
    };
    for (const Case& c : cases) {
        const std::string shown = ::testing::PrintToString(c.arguments);
        const CommandLine commandLine = ParseCommandLine(c.arguments);
        EXPECT_EQ(commandLine.action, c.action) << shown;

        // errorNames is empty for the other actions, and an empty string is found in any text, so
        // the check would prove nothing there.
        if (c.action == Action::Misuse) {
            EXPECT_NE(commandLine.error.find(c.errorNames), std::string::npos) << shown << ": " << commandLine.error;
        }
    }
}

TEST(CommandLineTest, CaptureRequestsCarryTheirTarget)
{
    // The loop runs over the program's own table of names, so a target added there is tested in
    // both spellings without a change here.
    for (const auto& [target, name] : kCaptureTargetNames) {
        EXPECT_EQ(ParseCommandLine({"--capture", std::string(name)}).captureTarget, target) << name;
        EXPECT_EQ(ParseCommandLine({"--capture=" + std::string(name)}).captureTarget, target) << name;
    }
}

TEST(CommandLineTest, AnswersOnTheirStreamWithTheirExitCode)
{
    struct Expected {
        CommandLine commandLine;
        // No value means that there is nothing to answer and the program goes on to run.
        std::optional<int> exitCode;
        bool onOut;
        bool onErr;
    };
    const std::vector<Expected> cases = {
        {{Action::Run, {}}, std::nullopt, false, false},
        {{Action::Capture, {}}, std::nullopt, false, false},
        {{Action::ShowHelp, {}}, 0, true, false},
        {{Action::ShowVersion, {}}, 0, true, false},
        {{Action::Misuse, "不明なオプションです: -x"}, 2, false, true},
    };
    for (const Expected& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(AnswerWithoutRunning(c.commandLine, out, err), c.exitCode);
        // The table asks only whether a stream was written to; the wording of a misuse is checked
        // below.
        EXPECT_EQ(!out.str().empty(), c.onOut) << out.str();
        EXPECT_EQ(!err.str().empty(), c.onErr) << err.str();
    }
    // A misuse names the fault first, then shows the usage.
    std::ostringstream out;
    std::ostringstream err;
    AnswerWithoutRunning({Action::Misuse, "不明なオプションです: -x"}, out, err);
    // The whole text is compared, so the program name, the line break and the usage after it are
    // all fixed.
    EXPECT_EQ(err.str(), "velmora: 不明なオプションです: -x\n" + UsageText());
}

}  // namespace
}  // namespace velmora
