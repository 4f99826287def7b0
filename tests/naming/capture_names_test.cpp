/*
 * Tests how CaptureNames builds numbered file names and finds the first counter whose name is not
 * taken. The search cases fill a real temporary folder, while the path cases need no folder on
 * disk.
 */
#include "naming/capture_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <QTemporaryDir>

namespace velmora {
namespace {

namespace fs = std::filesystem;

TEST(CaptureNames, TheFirstFreeNameIsTheFirstThatNothingInTheFolderHolds)
{
    // The search has to stop here: with this name held there is no next counter, so the result is
    // empty instead of an overflow.
    constexpr int32_t kLargest = std::numeric_limits<int32_t>::max();
    struct Case {
        const char* what;
        std::vector<std::string> held;  // files, but for names ending in "/" (folders) or "@" (dangling links)
        const char* head;
        int32_t digits;
        int32_t from;
        std::optional<int32_t> free;
    };
    const std::string largest = "capt_" + std::to_string(kLargest) + ".BMP";
    // Only the exact name built for a counter counts as held. From 999 with three digits, capt_999
    // and capt_1000 are taken, but capt_01000 is a different name, so 1001 is free.
    const Case cases[] = {
        {"an empty folder", {}, "capt_", 3, 1, 1},
        {"the start free, later ones held", {"capt_002.BMP"}, "capt_", 3, 1, 1},
        {"a run, a gap, more", {"capt_001.BMP", "capt_002.BMP", "capt_004.BMP"}, "capt_", 3, 1, 3},
        {"held by a folder and a link to nothing", {"capt_001.BMP/", "capt_002.BMP@"}, "capt_", 3, 1, 3},
        {"other heads, widths and formats hold nothing",
         {"capt_001.BMP", "capt_002.JPG", "capt_0002.BMP", "capt_02.BMP", "xcapt_002.BMP", "capt_002.BMP.txt"},
         "capt_", 3, 1, 2},
        {"past the pattern's width", {"capt_999.BMP", "capt_1000.BMP", "capt_01000.BMP"}, "capt_", 3, 999, 1001},
        {"without a head or digits", {"1.BMP", "2.BMP"}, "", 0, 1, 3},
        {"a head with a folder of its own", {"old/capt_01.BMP", "capt_02.BMP"}, "old/capt_", 2, 1, 2},
        {"the largest held", {largest}, "capt_", 3, kLargest, std::nullopt},
        {"the largest after a held one",
         {"capt_" + std::to_string(kLargest - 1) + ".BMP"}, "capt_", 3, kLargest - 1, kLargest},
        {"a folder that is not there", {}, "gone/capt_", 3, 7, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case keeps the held names of one from affecting the next.
        const QTemporaryDir temporary;
        const fs::path folder = temporary.path().toStdString();
        for (const std::string& held : c.held) {
            const char kind = held.back();
            // Strips the kind marker, which is not part of the name on disk.
            const fs::path path = folder / (kind == '/' || kind == '@' ? held.substr(0, held.size() - 1) : held);
            fs::create_directories(path.parent_path());
            if (kind == '/') {
                fs::create_directory(path);
            } else if (kind == '@') {
                // The target does not exist, so a check that follows links would wrongly take this
                // name for free.
                fs::create_symlink("nowhere", path);
            } else {
                std::ofstream(path) << "held";
            }
        }
        // The number of zeros is the least width: three give capt_001, none gives plain 1.
        const CaptureNames names(folder.string(), c.head, std::string(static_cast<size_t>(c.digits), '0'), "BMP");
        EXPECT_EQ(names.FirstFree(c.from), c.free);
    }
    // Nothing comes after the largest counter, free or not.
    EXPECT_EQ(CaptureNames("/nowhere", "capt_", "000", "BMP").FirstFreeAfter(kLargest), std::nullopt);
}

// A trailing slash on the folder is not doubled, and a head may itself contain a folder, as in
// old/3.BMP.
TEST(CaptureNames, NamesArePathsInTheSaveFolder)
{
    const CaptureNames names("/home/u/shots/", "capt_", "000", "JPG");
    EXPECT_EQ(names.Name(12), "capt_012.JPG");
    EXPECT_EQ(names.Path(12), "/home/u/shots/capt_012.JPG");
    EXPECT_EQ(CaptureNames("/home/u/shots", "old/", "0", "BMP").Path(3), "/home/u/shots/old/3.BMP");
}

}  // namespace
}  // namespace velmora
