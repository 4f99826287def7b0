/*
 * Runs FileStream against a real folder, where the content stays under a temporary name until
 * Commit gives the file the first free path of those offered. The tests list the folder and read
 * its files to show that existing files keep their content and that a stream dropped or refused
 * leaves no file behind. Failures are expected as a PlatformError naming the path.
 */
#include "capture/file_stream.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "platform/utf8_path.h"
#include "tests/windows/temporary_folder.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

// Directory iteration has no fixed order, so the names are sorted to be comparable with a list.
// The order is by bytes, which puts "CAPT_002.bmp" before "capt_001.BMP".
std::vector<std::string> NamesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(Utf8Text(entry.path().filename().u8string()));
    }
    std::sort(names.begin(), names.end());
    return names;
}

PathCandidates PathsOf(std::vector<std::string> paths)
{
    // The lambda owns both the list and its position, and is mutable so that the position can
    // advance. Once the paths are used up, each further call gives nullopt.
    return [paths = std::move(paths), next = size_t{0}]() mutable -> std::optional<std::string> {
        if (next == paths.size()) {
            return std::nullopt;
        }
        return paths[next++];
    };
}

void Write(FileStream& file, const std::string& content)
{
    file.Write({reinterpret_cast<const uint8_t*>(content.data()), content.size()});
}

// In a folder whose name has characters outside any ANSI code page's.
class WindowsFileStreamTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return folder_.Utf8() + "/" + name; }

    test_support::TemporaryFolder folder_{"写真 ✓"};
};

TEST_F(WindowsFileStreamTest, TheFileTakesTheFirstFreePathAndReplacesNothing)
{
    std::ofstream(folder_.Path() / "capt_001.BMP") << "older";
    std::ofstream(folder_.Path() / "CAPT_002.bmp") << "older, other case";

    // The first path is taken, and the second is too, because the file system ignores case and
    // CAPT_002.bmp holds it; only the third is free.
    FileStream file(PathsOf({PathOf("capt_001.BMP"), PathOf("capt_002.BMP"), PathOf("capt_003.BMP")}));
    Write(file, "new capture");
    // Two older files and the one being written make three entries before the commit.
    EXPECT_EQ(NamesIn(folder_.Path()).size(), 3u) << "the file has its temporary name meanwhile";
    EXPECT_EQ(file.Commit(), PathOf("capt_003.BMP"));

    EXPECT_EQ(test_support::FileText(folder_.Path() / "capt_001.BMP"), "older");
    EXPECT_EQ(test_support::FileText(folder_.Path() / "CAPT_002.bmp"), "older, other case");
    EXPECT_EQ(test_support::FileText(folder_.Path() / "capt_003.BMP"), "new capture");
    EXPECT_EQ(NamesIn(folder_.Path()), (std::vector<std::string>{"CAPT_002.bmp", "capt_001.BMP", "capt_003.BMP"}));
}

TEST_F(WindowsFileStreamTest, AFileNeverCommittedOrWithEveryPathTakenLeavesNothing)
{
    {
        // The inner scope destroys the stream without a Commit, so its temporary file must be gone
        // by the time the folder is listed.
        FileStream abandoned(PathOf("写真_001.JPG"));
        Write(abandoned, "cut short");
    }
    EXPECT_TRUE(NamesIn(folder_.Path()).empty());

    std::ofstream(folder_.Path() / "capt_001.BMP") << "older";
    try {
        FileStream file(PathOf("capt_001.BMP"));
        Write(file, "new capture");
        // With its single path taken, the commit has to throw; the stream is then destroyed on the
        // way to the handler, before the folder is listed again.
        file.Commit();
        FAIL() << "the only path was taken";
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + PathOf("capt_001.BMP") + " を作成できません");
    }
    EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"capt_001.BMP"});
}

TEST_F(WindowsFileStreamTest, AFolderThatIsNotThereIsSaidWithThePath)
{
    const std::string path = PathOf("gone/capt_001.BMP");
    try {
        // The error must come from the constructor already, before any content is written.
        FileStream file(path);
        FAIL() << "the folder is not there";
    } catch (const PlatformError& error) {
        EXPECT_EQ(std::string(error.what()), "ファイル " + path + " を作成できません");
    }
}

}  // namespace
}  // namespace velmora
