/*
 * Runs FileOpener against fakes of its four collaborators: associations, process launcher, D-Bus
 * activator and message boxes. A path leads through its type to an application entry, which is
 * asked over the bus or started by its Exec line, and a failure ends in one message box. Tests set
 * up the fakes, call Open or OpenFolder, then read what the fakes recorded. The records add up
 * within a test, so a test that makes several calls clears them where it counts again.
 */
#include "launch/file_opener.h"

#include "platform/program_folder.h"
#include "tests/fakes/fake_application_activator.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_mime_associations.h"
#include "tests/fakes/fake_process_launcher.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using fakes::FakeApplicationActivator;
using fakes::FakeMessageBoxes;
using fakes::FakeMimeAssociations;
using fakes::FakeProcessLauncher;
using Arguments = std::vector<std::string>;

// Both name the same file. Which one turns up in a request shows whether the path or the URI was
// handed over.
const std::string kPath = "/home/u/my shots/capt_001.BMP";
const std::string kUri = "file:///home/u/my%20shots/capt_001.BMP";

class FileOpenerTest : public testing::Test {
protected:
    FileOpenerTest()
    {
        // The key is in small letters while kPath ends in .BMP, so the tests that open kPath also
        // need the extension's case not to matter.
        associations.types[".bmp"] = "image/bmp";
        associations.SetCommand("image/bmp", "\"/opt/image tools/viewer\" --single %f");
    }

    // Gives the entry itself, so a test can change in place what the opener will find at its next
    // call.
    ApplicationEntry& Viewer() { return associations.applications["image/bmp"]; }

    // Counts every start since the list was last emptied. The size is asserted first because the
    // lines after it read the first element.
    void ExpectOneStart(const Arguments& arguments, const std::string& workingFolder)
    {
        ASSERT_EQ(processes.requests.size(), 1u);
        EXPECT_EQ(processes.requests[0].arguments, arguments);
        EXPECT_EQ(processes.requests[0].workingFolder, workingFolder);
    }

    // The fakes come before the opener, which is built from them and goes on using them, as tests
    // change them between calls.
    FakeMimeAssociations associations;
    FakeProcessLauncher processes;
    FakeApplicationActivator activator;
    FakeMessageBoxes boxes;
    FileOpener opener{{associations, processes, activator, boxes}};
};

TEST_F(FileOpenerTest, StartsTheExecLineWithItsFixedArgumentsAndThePath)
{
    Viewer().exec = "env LANG=C \"/opt/image tools/viewer\" --single %f";

    EXPECT_TRUE(opener.Open(kPath));

    // This entry names no working folder, so the program's own folder is used.
    ExpectOneStart({"env", "LANG=C", "/opt/image tools/viewer", "--single", kPath}, ProgramFolder());
    EXPECT_TRUE(activator.opened.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(FileOpenerTest, FillsTheEntrysOwnFieldsAndHonoursItsWorkingFolderAndTerminal)
{
    // Replaces the whole entry, including the Exec line set in the constructor.
    Viewer() = {.id = "org.example.Viewer.desktop",
                .exec = "viewer %i %c %k %u",
                .name = "画像ビューア",
                .icon = "viewer-icon",
                .location = "/usr/share/applications/org.example.Viewer.desktop",
                .workingFolder = "/srv/viewer",
                .terminal = true,
                .dbusActivatable = false};

    EXPECT_TRUE(opener.Open(kPath));

    // The terminal command goes in front of the expanded line. %i gives two arguments, and %u
    // gives the URI where %f would give the path.
    ExpectOneStart({"x-terminal-emulator", "-e", "viewer", "--icon", "viewer-icon", "画像ビューア",
                    "/usr/share/applications/org.example.Viewer.desktop", kUri},
                   "/srv/viewer");
}

TEST_F(FileOpenerTest, AsksADBusActivatableApplicationAndFallsBackToItsExecLine)
{
    // The constructor's Exec line stays in place, and the fallback further down depends on it.
    Viewer().id = "org.example.Viewer.desktop";
    Viewer().dbusActivatable = true;

    EXPECT_TRUE(opener.Open(kPath));
    // The activator gets the full desktop file id and the URI, not the path.
    EXPECT_EQ(activator.opened, (std::vector<std::pair<std::string, std::string>>{{"org.example.Viewer.desktop", kUri}}));
    EXPECT_TRUE(processes.requests.empty());

    // The bus cannot start it: the Exec line is the way in.
    activator.accepts = false;
    EXPECT_TRUE(opener.Open(kPath));
    ExpectOneStart({"/opt/image tools/viewer", "--single", kPath}, ProgramFolder());

    // Without an Exec line nothing else can start it.
    processes.requests.clear();
    Viewer().exec.clear();
    EXPECT_FALSE(opener.Open(kPath));
    EXPECT_TRUE(processes.requests.empty());
    ASSERT_EQ(boxes.shown.size(), 1u);
    // No detail follows the blank line, as no launch was tried that could give a reason.
    EXPECT_EQ(boxes.shown[0].text, "'" + kPath + "'を起動できません！\r\n\r\n");
}

TEST_F(FileOpenerTest, ReportsAFileWithoutApplicationAndStartsNothing)
{
    associations.types[".gif"] = "image/gif";  // a type without application
    associations.types[".jpg"] = "image/jpeg";
    associations.SetCommand("image/jpeg", "\"/opt/open quote %f");
    associations.types[".jpe"] = "image/x-jpe";
    associations.SetCommand("image/x-jpe", "viewer %x %f");  // a field code nobody knows

    // In turn: an extension with no type, a type with no application, an Exec line with an open
    // quote, one with an unknown code, and a name with no extension. All five get the same
    // message.
    for (const std::string path : {"/s/capt_001.png", "/s/capt_001.gif", "/s/capt_001.jpg", "/s/a.jpe", "/s/capt"}) {
        boxes.shown.clear();

        EXPECT_FALSE(opener.Open(path)) << path;

        ASSERT_EQ(boxes.shown.size(), 1u) << path;
        EXPECT_EQ(boxes.shown[0].text, "'" + path + "' に関連付けられたアプリケーションを取得できませんでした！");
        EXPECT_EQ(boxes.shown[0].caption, "Velmora");
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::None);
    }
    EXPECT_TRUE(processes.requests.empty());
    EXPECT_TRUE(activator.opened.empty());
}

TEST_F(FileOpenerTest, OpensAFolderInTheApplicationOfFoldersWhateverItsName)
{
    // A folder named like a picture is still a folder.
    const std::string folder = "/home/u/shots.bmp";
    // The constructor gave .bmp a viewer, so going by the name would start it here. Refusing shows
    // that the extension is not consulted.
    EXPECT_FALSE(opener.OpenFolder(folder));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "'" + folder + "' に関連付けられたアプリケーションを取得できませんでした！");
    EXPECT_TRUE(processes.requests.empty());

    // This is the MIME type that stands for folders, and %U turns the folder into a URI.
    associations.SetCommand("inode/directory", "files --new-window %U");
    EXPECT_TRUE(opener.OpenFolder(folder));
    ExpectOneStart({"files", "--new-window", "file:///home/u/shots.bmp"}, ProgramFolder());
}

struct FailureCase {
    LaunchOutcome result;
    std::string detail;
};

TEST_F(FileOpenerTest, ReportsAFailedStartWithTheDetailOfItsResult)
{
    const std::string path = "/s/capt_001.bmp";
    // Both not-found results share one text. The program is named without its quotes and
    // arguments, and a failure of no known kind leaves the detail empty.
    const std::vector<FailureCase> cases = {
        {LaunchOutcome::OutOfResources, "アプリケーションを起動するためのメモリまたはリソースが足りません。"},
        {LaunchOutcome::FileNotFound,
         "ファイルタイプに関連付けられたアプリケーション '/opt/image tools/viewer' が見つかりません。"},
        {LaunchOutcome::PathNotFound,
         "ファイルタイプに関連付けられたアプリケーション '/opt/image tools/viewer' が見つかりません。"},
        {LaunchOutcome::AccessDenied,
         "ファイルタイプに関連付けられたアプリケーション '/opt/image tools/viewer' にアクセスできません。"},
        {LaunchOutcome::BadFormat, "アプリケーションの実行ファイルは無効な形式です。"},
        {LaunchOutcome::OtherFailure, ""},
    };
    for (const FailureCase& failure : cases) {
        boxes.shown.clear();
        // The fake launcher returns this for the next start, so each round fails in its own way.
        processes.result = failure.result;

        EXPECT_FALSE(opener.Open(path)) << failure.detail;

        ASSERT_EQ(boxes.shown.size(), 1u) << failure.detail;
        EXPECT_EQ(boxes.shown[0].text, "'" + path + "'を起動できません！\r\n\r\n" + failure.detail);
        EXPECT_EQ(boxes.shown[0].caption, "Velmora");
        EXPECT_EQ(boxes.shown[0].icon, MessageIcon::None);
    }
}

}  // namespace
}  // namespace velmora
