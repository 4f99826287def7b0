#include "platform/wayland/output_layout.h"

#include <array>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Left, top, right, bottom: comparable, and printed as numbers.
std::array<int32_t, 4> Edges(const ScreenRect& rect)
{
    return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(OutputLayoutTest, HoldsEveryOutputWhereverTheLaterOnesLie)
{
    struct Case {
        const char* what;
        std::vector<ScreenRect> places;
        ScreenRect expected;
    };
    constexpr ScreenRect kFirst{0, 0, 1920, 1080};
    const Case cases[] = {
        {"one output", {kFirst}, kFirst},
        {"the second to the right, less tall", {kFirst, {1920, 0, 3200, 1024}}, {0, 0, 3200, 1080}},
        {"the second to the left", {kFirst, {-1280, 0, 0, 1024}}, {-1280, 0, 1920, 1080}},
        {"the second above", {kFirst, {0, -1024, 1280, 0}}, {0, -1024, 1920, 1080}},
        {"the second at the top left, the first away from the origin",
         {{1280, 1024, 3200, 2104}, {0, 0, 1280, 1024}}, {0, 0, 3200, 2104}},
        {"the second inside the first", {kFirst, {100, 100, 500, 400}}, kFirst},
        {"a place without area, first", {{0, 0, 0, 0}, {100, 50, 300, 250}}, {100, 50, 300, 250}},
        {"a place without area, later", {{100, 50, 300, 250}, {-50, -50, -50, 0}}, {100, 50, 300, 250}},
        {"no output", {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Edges(LayoutOf(c.places)), Edges(c.expected)) << c.what;
    }
}

}  // namespace
}  // namespace velmora
