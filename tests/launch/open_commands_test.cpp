/*
 * Tests opening the last capture and opening a whole folder of captures, with a real FileOpener
 * built on fake associations, processes and message boxes. Started commands collect in the fake
 * process launcher, where the tests read the paths back, and failures show up as fake message
 * boxes. The folder tests use real files, since OpenAllFiles takes its entries from the file
 * system. Its callback stands in for event handling; the tests use it to count entries, check the
 * order and re-enter the function.
 */
#include "launch/open_commands.h"

#include "tests/fakes/fake_application_activator.h"
#include "tests/fakes/fake_message_boxes.h"
#include "tests/fakes/fake_mime_associations.h"
#include "tests/fakes/fake_process_launcher.h"
#include "tests/fakes/fake_system_sound.h"
#include "tests/launch/temporary_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace velmora {
namespace {

using fakes::FakeApplicationActivator;
using fakes::FakeMessageBoxes;
using fakes::FakeMimeAssociations;
using fakes::FakeProcessLauncher;
using fakes::FakeSystemSound;

class OpenCommandsTest : public testing::Test {
protected:
    OpenCommandsTest()
    {
        associations.types[".bmp"] = "image/bmp";
        associations.types[".jpg"] = "image/jpeg";
        associations.SetCommand("image/bmp", "bmp-viewer %f");
        associations.SetCommand("image/jpeg", "jpeg-viewer %f");
    }

    // Both test commands end in %f, so the last argument of a request is the file's path. Sorting
    // makes the comparison independent of the order in which the folder is listed; duplicates
    // stay, which the nested run relies on.
    std::vector<std::string> OpenedPaths() const
    {
        std::vector<std::string> paths;
        for (const LaunchRequest& request : processes.requests) {
            paths.push_back(request.arguments.back());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    FakeMimeAssociations associations;
    FakeProcessLauncher processes;
    FakeMessageBoxes boxes;
    FakeSystemSound sound;
    FakeApplicationActivator activator;
    // Declared after the fakes because members are initialised in declaration order and the opener
    // is built from them.
    FileOpener opener{{associations, processes, activator, boxes}};
};

TEST_F(OpenCommandsTest, OpenLastFileJoinsTheFolderShownNowOrBeepsBeforeTheFirstCapture)
{
    struct Case {
        std::string saveFolder;
        std::string lastSaveFile;
        std::vector<std::string> opened;
        int beeps;
    };
    // The join adds a slash only where the folder lacks one, so an empty folder gives
    // "/capt_001.BMP". An empty file name means that nothing was captured yet: one beep and no
    // start.
    const std::vector<Case> cases = {
        {"/home/u/shots", "capt_001.BMP", {"/home/u/shots/capt_001.BMP"}, 0},
        {"/home/u/shots/", "capt_001.BMP", {"/home/u/shots/capt_001.BMP"}, 0},
        {"", "capt_001.BMP", {"/capt_001.BMP"}, 0},
        {"/home/u/shots", "", {}, 1},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so without the reset a case would also see the starts and
        // beeps of those before it.
        processes.requests.clear();
        sound.beeps = 0;

        OpenLastFile(opener, sound, c.saveFolder, c.lastSaveFile);

        EXPECT_EQ(OpenedPaths(), c.opened) << c.saveFolder << " " << c.lastSaveFile;
        EXPECT_EQ(sound.beeps, c.beeps) << c.saveFolder << " " << c.lastSaveFile;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

class OpenAllFilesTest : public OpenCommandsTest {
protected:
    // Four of these entries can be opened: their names end in .bmp or .jpg in whatever case, and
    // link.bmp leads to a regular file. The names z.jpeg, notes.txt and capt do not match, while
    // y.BMP, f.BMP and dangling.JPG match but are a folder, a pipe and a link to nothing.
    OpenAllFilesTest()
    {
        const std::filesystem::path& root = folder.path();
        test::WriteFile(root / "x.bmp", "bmp");
        test::WriteFile(root / ".hidden.JPG", "jpg");
        test::WriteFile(root / "w.Jpg", "jpg");
        test::WriteFile(root / "z.jpeg", "jpeg");
        test::WriteFile(root / "notes.txt", "txt");
        test::WriteFile(root / "capt", "no extension");
        std::filesystem::create_directory(root / "y.BMP");
        mkfifo((root / "f.BMP").c_str(), 0644);
        std::filesystem::create_symlink("x.bmp", root / "link.bmp");
        std::filesystem::create_symlink("gone.bmp", root / "dangling.JPG");
    }

    std::vector<std::string> InFolder(std::initializer_list<const char*> names) const
    {
        std::vector<std::string> paths;
        for (const char* name : names) {
            paths.push_back((folder.path() / name).string());
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }

    // Must equal the number of entries the constructor makes, skipped ones included, because
    // events are handled for those too.
    static constexpr int kEntries = 10;
    test::TemporaryFolder folder;
};

TEST_F(OpenAllFilesTest, OpensEveryRegularBmpAndJpgFileAndHandlesEventsForEachEntry)
{
    int events = 0;

    OpenAllFiles(opener, folder.path().string(), [&] { ++events; });

    EXPECT_EQ(OpenedPaths(), InFolder({".hidden.JPG", "link.bmp", "w.Jpg", "x.bmp"}));
    EXPECT_EQ(events, kEntries);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(OpenCommandsTest, OpenAllFilesHandlesTheWaitingEventsBeforeTheEntry)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder.path() / "capt_001.bmp", "bmp");
    std::vector<size_t> startsSeenByEvents;

    OpenAllFiles(opener, folder.path().string(), [&] { startsSeenByEvents.push_back(processes.requests.size()); });

    // The braces make a list holding one zero, not an empty list: the callback ran once, before
    // any start.
    EXPECT_EQ(startsSeenByEvents, std::vector<size_t>{0});
    EXPECT_EQ(processes.requests.size(), 1u);
}

TEST_F(OpenAllFilesTest, JoinsAFolderThatEndsInASlashWithoutASecondOne)
{
    OpenAllFiles(opener, folder.path().string() + "/", [] {});

    EXPECT_EQ(OpenedPaths(), InFolder({".hidden.JPG", "link.bmp", "w.Jpg", "x.bmp"}));
}

TEST_F(OpenAllFilesTest, GoesOnAfterEachFailureMessage)
{
    associations.applications.erase("image/bmp");

    OpenAllFiles(opener, folder.path().string(), [] {});

    EXPECT_EQ(OpenedPaths(), InFolder({".hidden.JPG", "w.Jpg"}));
    EXPECT_EQ(boxes.shown.size(), 2u);  // x.bmp and link.bmp
}

TEST_F(OpenAllFilesTest, KeepsItsListingWhileEventsRunAnotherOpenAllAndSaveFiles)
{
    int calls = 0;
    const std::string saveFolder = folder.path().string();
    // The first event runs a complete inner pass, whose empty callback ends the nesting, and each
    // outer event adds a file. The outer pass must still work from the entries it listed at its
    // start, so the four files are opened twice, eight starts in all.
    OpenAllFiles(opener, saveFolder, [&] {
        if (++calls == 1) {
            OpenAllFiles(opener, saveFolder, [] {});
        }
        test::WriteFile(folder.path() / ("capt_" + std::to_string(calls) + ".txt"), "saved meanwhile");
    });

    const std::vector<std::string> once = InFolder({".hidden.JPG", "link.bmp", "w.Jpg", "x.bmp"});
    std::vector<std::string> twice;
    for (const std::string& path : once) {
        twice.insert(twice.end(), {path, path});
    }
    EXPECT_EQ(OpenedPaths(), twice);
}

TEST_F(OpenCommandsTest, OpenAllFilesDoesNothingForAFolderThatCannotBeListed)
{
    test::TemporaryFolder folder;
    test::WriteFile(folder.path() / "capt_001.bmp", "a file, not a folder");
    int events = 0;

    for (const std::filesystem::path& saveFolder : {folder.path() / "missing", folder.path() / "capt_001.bmp"}) {
        OpenAllFiles(opener, saveFolder.string(), [&] { ++events; });
    }

    EXPECT_EQ(events, 0);
    EXPECT_TRUE(processes.requests.empty());
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace velmora
