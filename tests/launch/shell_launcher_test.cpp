/*
 * Tests how ShellLauncher turns a file's path into a program start: extension to class, class to
 * open command, command to executable. The fake classes root supplies the associations, and the
 * fake process launcher records the request and supplies the numeric result. RelShellExecute
 * returns true only for results above 32; otherwise the tests expect exactly one message box.
 */
#include "launch/shell_launcher.h"

#include "platform/program_folder.h"
#include "tests/fakes/fake_classes_root.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_process_launcher.h"
#include "tests/fakes/fake_system_sound.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using fakes::FakeClassesRoot;
using fakes::FakeMessageBoxes;
using fakes::FakeProcessLauncher;

class ShellLauncherTest : public testing::Test {
protected:
    ShellLauncherTest()
    {
        classes.classes[".bmp"] = "image/bmp";
        // The quotes keep the blank inside the executable's path. The request is expected to hold
        // that path without quotes, and neither --single nor %f.
        classes.commands["image/bmp"] = "\"/opt/image tools/viewer\" --single %f";
    }

    FakeClassesRoot classes;
    FakeProcessLauncher processes;
    FakeMessageBoxes boxes;
    ShellLauncher launcher{{classes, processes, boxes}};
};

TEST_F(ShellLauncherTest, StartsTheAssociatedExecutableWithThePathAsItsOnlyArgument)
{
    // The capitals in .BMP must still find the class registered as .bmp.
    const std::string path = "/home/u/my shots/capt_001.BMP";

    EXPECT_TRUE(launcher.RelShellExecute(path));

    ASSERT_EQ(processes.requests.size(), 1u);
    EXPECT_EQ(processes.requests[0].executable, "/opt/image tools/viewer");
    EXPECT_EQ(processes.requests[0].argument, path);
    EXPECT_EQ(processes.requests[0].workingFolder, ProgramFolder());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ShellLauncherTest, ReportsAFileWithoutApplicationAndStartsNothing)
{
    classes.classes[".gif"] = "image/gif";  // a class without open command
    classes.classes[".jpg"] = "image/jpeg";
    classes.commands["image/jpeg"] = "\"/opt/open quote";

    // Four ways to have no application: .png has no class, .gif has a class without a command,
    // .jpg has a command whose quote never closes, and the last name has no extension.
    for (const std::string path : {"/s/capt_001.png", "/s/capt_001.gif", "/s/capt_001.jpg", "/s/capt"}) {
        boxes.shown.clear();

        EXPECT_FALSE(launcher.RelShellExecute(path)) << path;

        // An ASSERT rather than an EXPECT, because the lines below index the first box.
        ASSERT_EQ(boxes.shown.size(), 1u) << path;
        EXPECT_EQ(boxes.shown[0].text, "'" + path + "' に関連付けられたアプリケーションを取得できませんでした！");
        EXPECT_EQ(boxes.shown[0].caption, "Velmora");
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::None);
    }
    EXPECT_TRUE(processes.requests.empty());
}

struct FailureCase {
    int result;
    std::string detail;
};

TEST_F(ShellLauncherTest, ReportsAFailedStartWithTheDetailOfItsResult)
{
    const std::string path = "/s/capt_001.bmp";
    // Results without a text of their own, such as 1 or -1, leave the detail empty, but the
    // message keeps its first line and the blank line. 32 is the highest result that still counts
    // as a failure.
    const std::vector<FailureCase> cases = {
        {0, "アプリケーションを起動するためのメモリまたはリソースが足りません。"},
        {2, "ファイルタイプに関連付けられたアプリケーション '/opt/image tools/viewer' が見つかりません。"},
        {3, "ファイルタイプに関連付けられたアプリケーション '/opt/image tools/viewer' が見つかりません。"},
        {5, "ファイルタイプに関連付けられたアプリケーション '/opt/image tools/viewer' にアクセスできません。"},
        {11, "アプリケーションの実行ファイルは無効な形式です。"},
        {1, ""},
        {31, ""},
        {32, ""},
        {-1, ""},
    };
    for (const FailureCase& failure : cases) {
        boxes.shown.clear();
        processes.result = failure.result;

        EXPECT_FALSE(launcher.RelShellExecute(path)) << failure.result;

        ASSERT_EQ(boxes.shown.size(), 1u) << failure.result;
        EXPECT_EQ(boxes.shown[0].text, "'" + path + "'を起動できません！\r\n\r\n" + failure.detail) << failure.result;
        EXPECT_EQ(boxes.shown[0].caption, "Velmora");
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::None);
    }
}

TEST_F(ShellLauncherTest, CountsAnyResultAbove32AsAStart)
{
    // 33 is the lowest result that counts as a start, next to the failing 32 above.
    for (const int result : {33, 42, 1 << 20}) {
        processes.result = result;
        EXPECT_TRUE(launcher.RelShellExecute("/s/capt_001.bmp")) << result;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace velmora
