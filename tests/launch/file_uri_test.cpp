/*
 * Checks that FileUri percent-encodes a path, keeps its slashes and completes a relative one from
 * the current folder.
 */
#include "launch/exec_line.h"

#include <filesystem>

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FileUri, EncodesEveryByteOutsideTheUnreservedCharacters)
{
    EXPECT_EQ(FileUri("/home/u/my shots/capt_001.BMP"), "file:///home/u/my%20shots/capt_001.BMP");
    // Encoding goes byte by byte, so each kanji becomes three codes.
    EXPECT_EQ(FileUri("/s/写真#1?%:.jpg"), "file:///s/%E5%86%99%E7%9C%9F%231%3F%25%3A.jpg");
    EXPECT_EQ(FileUri("capt_001.BMP"), "file://" + std::filesystem::current_path().string() + "/capt_001.BMP");
}

}  // namespace
}  // namespace velmora
