#include "launch/associated_exe.h"
#include "platform/xdg/xdg_classes_root.h"

#include "tests/launch/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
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

        WriteApplication(SystemData(), "viewer.desktop", "image/bmp;image/jpeg;", "\"" + Program("bin/viewer") + "\" %f");
        WriteApplication(SystemData(), "catch-all.desktop", "application/octet-stream;", Program("bin/catch-all") + " %f");
        // Kept in a key file: "\\$" reads as "\$", which the quoting rule makes "$".
        WriteApplication(SystemData(), "spaced.desktop", "image/gif;",
                         "\"" + root.string() + "/my \\\\$apps/view er\" --new-window %U");
        // The index that the system's desktop database tool keeps of the entries' types.
        test::WriteFile(SystemData() / "applications" / "mimeinfo.cache",
                        "[MIME Cache]\nimage/bmp=viewer.desktop;\nimage/jpeg=viewer.desktop;\n"
                        "image/gif=spaced.desktop;\napplication/octet-stream=catch-all.desktop;\n");
        test::WriteFile(root / "config-system" / "mimeapps.list",
                        "[Default Applications]\nimage/bmp=viewer.desktop\nimage/jpeg=viewer.desktop\n");

        WriteApplication(UserData(), "mine.desktop", "image/jpeg;", Program("bin/mine") + " %f");
        test::WriteFile(root / "config-home" / "mimeapps.list", "[Default Applications]\nimage/jpeg=mine.desktop\n");
    }

    std::string Program(const std::string& relative) const { return (folder_.path() / relative).string(); }

    // GIO reads the XDG folders once per process, so each lookup runs in a
    // child that sets them before its first use of GIO.
    std::string LookUpInChild(const std::string& path) const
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
            const std::string executable = GetAssociatedExe(XdgClassesRoot(), path);
            const bool written =
                write(channel[1], executable.data(), executable.size()) == static_cast<ssize_t>(executable.size());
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
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << path;
        return result;
    }

private:
    fs::path SystemData() const { return folder_.path() / "data-system"; }
    fs::path UserData() const { return folder_.path() / "data-home"; }

    static void WriteProgram(const fs::path& path) { test::WriteFile(path, "#!/bin/sh\n", 0755); }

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
