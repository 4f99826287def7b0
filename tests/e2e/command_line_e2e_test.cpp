// The real program's --help and --version, with no display to connect to.
#include <string>

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include "app/version_texts.h"

namespace velmora {
namespace {

// Runs the real executable as a child process with both display variables removed and compares its
// exit code and output streams with what its command line should give. RunWithoutDisplay gathers a
// finished run into one value, which the tests then read. An answered option ends with 0 and
// leaves standard error empty; misuse ends with 2 and puts the usage on standard error.
struct Finished {
    int exitCode = -1;
    std::string out;
    std::string err;
};

Finished RunWithoutDisplay(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(VELMORA_EXECUTABLE, arguments);
    // EXPECT, since a fatal assertion cannot stand in a function that returns a value; after a
    // time-out the result is still filled in and the caller's checks run too.
    EXPECT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    return {process.exitCode(), process.readAllStandardOutput().toStdString(),
            process.readAllStandardError().toStdString()};
}

std::string FirstLine(const std::string& text)
{
    // With no newline, find gives npos and substr returns the whole text, so one-line and empty
    // outputs need no case of their own.
    return text.substr(0, text.find('\n'));
}

TEST(CommandLineE2eTest, VersionAndHelpNeedNoDisplay)
{
    const Finished version = RunWithoutDisplay({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(FirstLine(version.out), std::string("velmora ") + VersionNumber);
    EXPECT_EQ(version.err, "");

    const Finished help = RunWithoutDisplay({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(FirstLine(help.out), "使い方: velmora [オプション]");
    EXPECT_EQ(help.err, "");
}

TEST(CommandLineE2eTest, UnknownOptionShowsTheUsageOnStandardErrorAndExitsWithTwo)
{
    const Finished misuse = RunWithoutDisplay({"--no-such-option"});
    EXPECT_EQ(misuse.exitCode, 2);
    EXPECT_EQ(misuse.out, "");
    EXPECT_EQ(FirstLine(misuse.err), "velmora: 不明なオプションです: --no-such-option");
    EXPECT_NE(misuse.err.find("使い方: velmora"), std::string::npos) << misuse.err;
}

TEST(CommandLineE2eTest, CaptureWithAnUnknownTargetShowsTheUsageAndExitsWithTwo)
{
    // A target that is not known and a target left out must end the same way.
    for (const QStringList& arguments : {QStringList{"--capture", "window"}, QStringList{"--capture"}}) {
        const Finished misuse = RunWithoutDisplay(arguments);
        EXPECT_EQ(misuse.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_NE(misuse.err.find("使い方: velmora"), std::string::npos) << misuse.err;
    }
}

}  // namespace
}  // namespace velmora
