#include "launch/exec_line.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Windows paths are UTF-8 text inside the program, a drive's colon stays a
// colon, and "\" becomes "/".
TEST(WindowsFileUri, IsTheUtf8PathWithItsDriveAndSlashes)
{
    EXPECT_EQ(FileUri("C:\\Users\\u\\写真\\capt 001.BMP"), "file:///C:/Users/u/%E5%86%99%E7%9C%9F/capt%20001.BMP");
    EXPECT_EQ(FileUri("D:/s/#1?%:.jpg"), "file:///D:/s/%231%3F%25%3A.jpg");
}

}  // namespace
}  // namespace velmora
