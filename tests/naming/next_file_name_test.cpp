/*
 * Checks the functions that build a file name from its parts, join it to a folder, cut out its
 * extension and fold the counter into sixteen bits, each against fixed inputs and results.
 */
#include "naming/next_file_name.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(NextFileName, PatternIsAMinimumWidth)
{
    struct Case {
        int32_t digits;
        int32_t number;
        const char* extension;
        const char* name;
    };
    // The digits only pad: 12 at three digits gives 012, 1000 keeps its four, and a count of zero
    // or less adds no padding.
    for (const Case c : {Case{3, 1, "BMP", "capt_001.BMP"}, Case{3, 12, "JPG", "capt_012.JPG"},
                         Case{3, 1000, "BMP", "capt_1000.BMP"}, Case{1, 7, "BMP", "capt_7.BMP"},
                         Case{4, 25, "JPG", "capt_0025.JPG"}, Case{3, 32768, "BMP", "capt_32768.BMP"},
                         Case{0, 5, "BMP", "capt_5.BMP"}, Case{-2, 5, "BMP", "capt_5.BMP"},
                         Case{3, 1, "", "capt_001."}}) {
        EXPECT_EQ(BuildNextFileName("capt_", SerialPattern(c.digits), c.number, c.extension), c.name);
    }
    EXPECT_EQ(BuildNextFileName("", "000", 1, "BMP"), "001.BMP");
}

TEST(NextFileName, CounterUpDownTakesTheLowSixteenBits)
{
    EXPECT_EQ(CounterUpDownPosition(2), 2);
    EXPECT_EQ(CounterUpDownPosition(32767), 32767);
    // 32768 is 0x8000, whose top bit is the sign in sixteen bits; 65537 is 0x10001, of which only
    // the 1 is left.
    EXPECT_EQ(CounterUpDownPosition(32768), -32768);
    EXPECT_EQ(CounterUpDownPosition(65537), 1);
}

TEST(NextFileName, FolderJoiningAndExtensions)
{
    EXPECT_EQ(JoinFolder("/home/u/Captures", "capt_001.BMP"), "/home/u/Captures/capt_001.BMP");
    EXPECT_EQ(JoinFolder("/", "capt_001.BMP"), "/capt_001.BMP");
    EXPECT_EQ(JoinFolder("", "capt_001.BMP"), "/capt_001.BMP");
    EXPECT_EQ(FileExtension("/a/capt_001.BMP"), ".BMP");
    // A dot in a folder's name does not count, only one after the last slash.
    EXPECT_EQ(FileExtension("/a.b/capt"), "");
    EXPECT_EQ(FileExtension("capt."), ".");
    EXPECT_EQ(FileExtension("x:y"), "");
    EXPECT_EQ(FileExtension(""), "");
}

}  // namespace
}  // namespace velmora
