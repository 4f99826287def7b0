/*
 * Checks on real folders that CaptureNames::FirstFree gives the first number, counting up from a
 * given one, whose name is not held. Each case fills a TemporaryFolder of its own, which is
 * removed at the end of the loop's turn, so no case sees another's files.
 */
#include "naming/capture_names.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/utf8_path.h"
#include "tests/windows/temporary_folder.h"

namespace velmora {
namespace {

// In a folder whose name Windows knows only in UTF-16, on a file system that
// ignores case.
TEST(WindowsCaptureNames, TheFirstFreeNameIsTheFirstThatNothingInTheFolderHolds)
{
    struct Case {
        const char* what;
        std::vector<std::string> held;  // files, but for names ending in "/" (folders)
        int32_t from;
        std::optional<int32_t> free;
    };
    // In the second case 1, 2 and 4 are held, so counting from 1 stops at the gap, 3.
    const Case cases[] = {
        {"an empty folder", {}, 1, 1},
        {"a run, a gap, more", {"capt_001.BMP", "capt_002.BMP", "capt_004.BMP"}, 1, 3},
        {"held by a folder", {"capt_001.BMP/"}, 1, 2},
        {"held in other case", {"capt_001.BMP", "CAPT_002.bmp"}, 1, 3},
        {"names in UTF-8 beside them", {"capt_001.BMP", "写真_002.BMP"}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test_support::TemporaryFolder folder("写真");
        for (const std::string& held : c.held) {
            // The "/" is only the table's mark for a folder and is cut off before the folder is
            // made.
            if (held.back() == '/') {
                std::filesystem::create_directory(folder.Path() / Utf8Path(held.substr(0, held.size() - 1)));
            } else {
                std::ofstream(folder.Path() / Utf8Path(held)) << "held";
            }
        }
        const CaptureNames names(folder.Utf8(), "capt_", "000", "BMP");
        EXPECT_EQ(names.FirstFree(c.from), c.free);
    }
    // A folder that does not exist holds no names, so the starting number itself is free.
    EXPECT_EQ(CaptureNames("C:/nowhere/at all", "capt_", "000", "BMP").FirstFree(7), 7);
}

}  // namespace
}  // namespace velmora
