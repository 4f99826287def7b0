#include <cctype>
#include <optional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/x11/visible_frame.h"
#include "tests/x11/x11_test_windows.h"

namespace velmora {
namespace {

struct FrameCase {
    const char* name;
    std::optional<FrameExtents> decorations;
    std::optional<FrameExtents> shadowMargins;
    ScreenRect expected;
};

// A 400x300 client at 300, 237 in a frame window reaching 10 px beyond what it
// shows at the sides and the bottom (invisible resize borders).
constexpr ScreenRect kClient{300, 237, 700, 537};
constexpr ScreenRect kFrameWindow{290, 192, 710, 547};

const FrameCase kFrameCases[] = {
    {"a title bar of 37 px", FrameExtents{0, 0, 37, 0}, std::nullopt, {300, 200, 700, 537}},
    {"title bar and borders", FrameExtents{5, 6, 29, 7}, std::nullopt, {295, 208, 706, 544}},
    {"undecorated, told so", FrameExtents{}, std::nullopt, kClient},
    {"own decorations: shadow margins inside", FrameExtents{}, FrameExtents{26, 26, 23, 29}, {326, 260, 674, 508}},
    {"own decorations, no word from the window manager", std::nullopt, FrameExtents{26, 26, 23, 29},
     {326, 260, 674, 508}},
    {"no word at all: the frame window", std::nullopt, std::nullopt, kFrameWindow},
    {"margins wider than the window: the frame window", FrameExtents{}, FrameExtents{200, 200, 10, 10}, kFrameWindow},
};

class VisibleFrameTest : public ::testing::TestWithParam<FrameCase> {};

// Printed into the test's listing, which would otherwise show the case's bytes.
void PrintTo(const FrameCase& frameCase, std::ostream* out)
{
    *out << frameCase.name;
}

// The case's words run together, each capitalised.
std::string NameOf(const ::testing::TestParamInfo<FrameCase>& info)
{
    std::string name;
    bool wordStart = true;
    for (const char* letter = info.param.name; *letter != '\0'; ++letter) {
        if (std::isalnum(static_cast<unsigned char>(*letter)) == 0) {
            wordStart = true;
            continue;
        }
        name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*letter))) : *letter;
        wordStart = false;
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Extents, VisibleFrameTest, ::testing::ValuesIn(kFrameCases), NameOf);

TEST_P(VisibleFrameTest, IsTheClientWithWhatTheUserSeesAroundIt)
{
    const FrameCase& c = GetParam();
    EXPECT_EQ(VisibleFrame(kClient, c.decorations, c.shadowMargins, kFrameWindow), c.expected);
}

}  // namespace
}  // namespace velmora
