#include "launch/associated_application.h"
#include "launch/exec_line.h"
#include "launch/file_opener.h"
#include "platform/posix/posix_process_launcher.h"
#include "platform/xdg/xdg_mime_associations.h"
#include "tests/fakes/fake_application_activator.h"
#include "tests/fakes/fake_message_boxes.h"

#include "tests/launch/temporary_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace velmora {
namespace {

namespace fs = std::filesystem;

// The shared-mime-info database that this machine's XDG data folders hold.
fs::path SystemMimeFolder()
{
    const char* dataDirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream folders(dataDirs != nullptr && *dataDirs != '\0' ? dataDirs : "/usr/local/share:/usr/share");
    for (std::string folder; std::getline(folders, folder, ':');) {
        if (fs::exists(fs::path(folder) / "mime" / "mime.cache")) {
            return fs::path(folder) / "mime";
        }
    }
    return {};
}

// User and system XDG folders of their own, with the system's MIME database
// linked in so that only the fixture's applications and lists count.
class AssociationTree {
public:
    AssociationTree()
    {
        const fs::path& root = folder_.path();
        fs::create_directories(SystemData());
        fs::create_symlink(SystemMimeFolder(), SystemData() / "mime");

        WriteProgram(root / "bin" / "viewer");
        WriteProgram(root / "bin" / "mine");
        WriteProgram(root / "bin" / "catch-all");
        WriteProgram(root / "my $apps" / "view er");
        WriteRecorder(root / "bin" / "recorder");
        // Stands in for the system's terminal emulator: runs what follows "-e", marked as run through it.
        test::WriteFile(root / "bin" / "x-terminal-emulator",
                        "#!/bin/sh\n[ \"$1\" = -e ] || exit 1\nshift\nexport VELMORA_TERMINAL=yes\nexec \"$@\"\n", 0755);

        WriteApplication(SystemData(), "viewer.desktop", "image/bmp;image/jpeg;", "\"" + Program("bin/viewer") + "\" %f");
        // Wrapped programs, as package tools export them: the file goes to the last program.
        WriteApplication(SystemData(), "wrapped.desktop", "image/tiff;", "env LANG=C recorder --single %f");
        test::WriteFile(SystemData() / "applications" / "org.example.Termed.desktop",
                        "[Desktop Entry]\nType=Application\nName=Termed\nName[ja]=端末ビューア\nIcon=termed-icon\n"
                        "Terminal=true\nMimeType=image/x-portable-pixmap;\nExec=recorder %i %c %k %U\n");
        WriteApplication(SystemData(), "catch-all.desktop", "application/octet-stream;", Program("bin/catch-all") + " %f");
        // Kept in a key file: "\\$" reads as "\$", which the quoting rule makes "$".
        WriteApplication(SystemData(), "spaced.desktop", "image/gif;",
                         "\"" + root.string() + "/my \\\\$apps/view er\" --new-window %U");
        // The index that the system's desktop database tool keeps of the entries' types.
        test::WriteFile(SystemData() / "applications" / "mimeinfo.cache",
                        "[MIME Cache]\nimage/bmp=viewer.desktop;\nimage/jpeg=viewer.desktop;\n"
                        "image/gif=spaced.desktop;\napplication/octet-stream=catch-all.desktop;\n"
                        "image/tiff=wrapped.desktop;\nimage/x-portable-pixmap=org.example.Termed.desktop;\n");
        test::WriteFile(root / "config-system" / "mimeapps.list",
                        "[Default Applications]\nimage/bmp=viewer.desktop\nimage/jpeg=viewer.desktop\n");

        WriteApplication(UserData(), "mine.desktop", "image/jpeg;", Program("bin/mine") + " %f");
        test::WriteFile(root / "config-home" / "mimeapps.list", "[Default Applications]\nimage/jpeg=mine.desktop\n");
    }

    std::string Program(const std::string& relative) const { return (folder_.path() / relative).string(); }
    std::string Entry(const std::string& id) const { return (SystemData() / "applications" / id).string(); }
    fs::path Record() const { return folder_.path() / "record"; }

    // The program that the default application's Exec line starts for the path.
    std::string LookUpInChild(const std::string& path) const
    {
        return RunInChild([&path] {
            const std::optional<ApplicationEntry> application = GetAssociatedApplication(XdgMimeAssociations(), path);
            const std::optional<std::vector<std::string>> command =
                application ? ExpandExecLine(application->exec, ExecFieldValues{path, "", "", "", ""}) : std::nullopt;
            return command ? command->front() : std::string();
        });
    }

    // Opens the path as the program does; gives the texts of the messages shown.
    std::string OpenInChild(const std::string& path) const
    {
        return RunInChild([&path] {
            const XdgMimeAssociations mimeAssociations;
            PosixProcessLauncher processes;
            fakes::FakeApplicationActivator activator;
            fakes::FakeMessageBoxes boxes;
            FileOpener({mimeAssociations, processes, activator, boxes}).Open(path);
            std::string shown;
            for (const auto& box : boxes.shown) {
                shown += box.text;
            }
            return shown;
        });
    }

    // Waits for the recorder's record of the program it was started as.
    std::string RecordSoon() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(Record()) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string record = fs::exists(Record()) ? test::ReadFile(Record()) : "";
        fs::remove(Record());
        return record;
    }

private:
    // GIO reads the XDG folders once per process, so each use runs in a child
    // that sets them (and finds the tree's programs first) before its first use of GIO.
    std::string RunInChild(const std::function<std::string()>& work) const
    {
        int channel[2];
        if (pipe(channel) != 0) {
            ADD_FAILURE() << "pipe";
            return {};
        }
        const pid_t child = fork();
        if (child == 0) {
            close(channel[0]);
            setenv("XDG_DATA_HOME", UserData().c_str(), 1);
            setenv("XDG_DATA_DIRS", SystemData().c_str(), 1);
            setenv("XDG_CONFIG_HOME", (folder_.path() / "config-home").c_str(), 1);
            setenv("XDG_CONFIG_DIRS", (folder_.path() / "config-system").c_str(), 1);
            unsetenv("XDG_CURRENT_DESKTOP");
            setenv("LANGUAGE", "ja", 1);
            setenv("PATH", (Program("bin") + ":" + std::getenv("PATH")).c_str(), 1);
            const std::string output = work();
            const bool written =
                write(channel[1], output.data(), output.size()) == static_cast<ssize_t>(output.size());
            _exit(written ? 0 : 1);
        }
        close(channel[1]);
        std::string result;
        char buffer[256];
        for (ssize_t count; (count = read(channel[0], buffer, sizeof buffer)) > 0;) {
            result.append(buffer, static_cast<size_t>(count));
        }
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return result;
    }

    fs::path SystemData() const { return folder_.path() / "data-system"; }
    fs::path UserData() const { return folder_.path() / "data-home"; }

    static void WriteProgram(const fs::path& path) { test::WriteFile(path, "#!/bin/sh\n", 0755); }

    // Records its language, whether a terminal ran it, and its arguments, one a line.
    void WriteRecorder(const fs::path& path) const
    {
        test::WriteFile(path,
                        "#!/bin/sh\nrecord='" + Record().string() + "'\n"
                        "printf '%s\\n' \"LANG=$LANG\" \"terminal=$VELMORA_TERMINAL\" \"$@\" > \"$record.part\"\n"
                        "mv \"$record.part\" \"$record\"\n",
                        0755);
    }

    static void WriteApplication(const fs::path& dataFolder, const std::string& id, const std::string& mimeTypes,
                                 const std::string& exec)
    {
        test::WriteFile(dataFolder / "applications" / id,
                        "[Desktop Entry]\nType=Application\nName=" + id + "\nMimeType=" + mimeTypes + "\nExec=" + exec +
                            "\n");
    }

    test::TemporaryFolder folder_;
};

struct AssociationCase {
    const char* path;
    const char* program;  // relative to the tree; empty for none
};

void PrintTo(const AssociationCase& c, std::ostream* out)
{
    *out << c.path;
}

class XdgAssociationTest : public testing::TestWithParam<AssociationCase> {
protected:
    static void SetUpTestSuite() { tree = std::make_unique<AssociationTree>(); }
    static void TearDownTestSuite() { tree.reset(); }

    static std::unique_ptr<AssociationTree> tree;
};

std::unique_ptr<AssociationTree> XdgAssociationTest::tree;

TEST_P(XdgAssociationTest, FindsTheDefaultApplicationsExecutable)
{
    const std::string program = GetParam().program;
    EXPECT_EQ(tree->LookUpInChild(GetParam().path), program.empty() ? "" : tree->Program(program));
}

INSTANTIATE_TEST_SUITE_P(
    Tree, XdgAssociationTest,
    testing::Values(
        // The system's default application.
        AssociationCase{"/home/u/shots/capt_001.bmp", "bin/viewer"},
        // The extension in capitals finds the same type.
        AssociationCase{"/home/u/shots/capt_001.BMP", "bin/viewer"},
        AssociationCase{"capt_001.bmp", "bin/viewer"},
        // The user's list wins over the system's.
        AssociationCase{"/home/u/shots/capt_001.JPG", "bin/mine"},
        // The only application that declares the type; its path holds blanks and a quoted "$".
        AssociationCase{"/home/u/shots/anim.gif", "my $apps/view er"},
        // No application for the type.
        AssociationCase{"/home/u/shots/capt_001.png", ""},
        // Neither a name without extension nor an unknown extension falls
        // through to the handler of unknown data.
        AssociationCase{"/home/u/shots/capt_001", ""},
        AssociationCase{"/home/u/shots.bmp/capt_001", ""},
        AssociationCase{"/home/u/shots/capt_001.qqzx", ""}));

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

TEST_F(XdgAssociationTest, TheWholeExecLineStartsAndThePathReachesTheLastProgram)
{
    const std::string path = "/home/u/my shots/capt_001.tif";

    EXPECT_EQ(tree->OpenInChild(path), "");

    EXPECT_EQ(tree->RecordSoon(), "LANG=C\nterminal=\n--single\n" + path + "\n");
}

TEST_F(XdgAssociationTest, AnEntryForATerminalRunsInOneWithItsIconNameAndLocation)
{
    EXPECT_EQ(tree->OpenInChild("/home/u/my shots/capt_001.ppm"), "");

    EXPECT_EQ(tree->RecordSoon(), "LANG=" + std::string(std::getenv("LANG") ? std::getenv("LANG") : "") +
                                      "\nterminal=yes\n--icon\ntermed-icon\n端末ビューア\n" +
                                      tree->Entry("org.example.Termed.desktop") +
                                      "\nfile:///home/u/my%20shots/capt_001.ppm\n");
}

}  // namespace
}  // namespace velmora
