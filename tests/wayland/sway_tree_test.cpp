/*
 * Feeds hand-built layout trees to FocusedWindowInTree and compares the rectangle it finds, title
 * bar included, with the expected screen edges. Tree wraps a case's nodes in a root, an output and
 * a workspace made by Node, so that a case spells out only its windows. The trees are plain text,
 * so no compositor has to run.
 */
#include "platform/wayland/sway_windows.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

// A node of a layout tree as sway writes it, with only the fields read here.
std::string Node(const std::string& type, bool focused, const std::string& rect, int titleBar,
                 const std::string& nodes = "", const std::string& floating = "")
{
    // The arguments are pasted in unescaped, so rect, nodes and floating must already be JSON, and
    // a caller with several siblings joins them with commas itself.
    return R"({"type": ")" + type + R"(", "focused": )" + (focused ? "true" : "false") + R"(, "rect": )" + rect +
           R"(, "deco_rect": {"x": 0, "y": 0, "width": 0, "height": )" + std::to_string(titleBar) +
           R"(}, "nodes": [)" + nodes + R"(], "floating_nodes": [)" + floating + "]}";
}

std::string Rect(int x, int y, int width, int height)
{
    return R"({"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(, "width": )" +
           std::to_string(width) + R"(, "height": )" + std::to_string(height) + "}";
}

std::string Tree(const std::string& workspaceNodes, const std::string& floating, bool workspaceFocused = false)
{
    const std::string screen = Rect(0, 0, 1280, 800);
    return Node("root", false, screen, 0,
                Node("output", false, screen, 0,
                     Node("workspace", workspaceFocused, screen, 0, workspaceNodes, floating)));
}

TEST(SwayTreeTest, TheFocusedWindowWithItsTitleBarAndBorders)
{
    struct Case {
        const char* what;
        std::string tree;
        std::optional<ScreenRect> expected;
    };
    // Expected values are edges, not sizes. The floating window at 346, 290 of 588x222 with a 25
    // px title bar gives top 290 - 25 = 265, right 346 + 588 = 934 and bottom 290 + 222 = 512.
    const Case cases[] = {
        {"floating, title bar above its rectangle",
         Tree(Node("con", false, Rect(0, 0, 1280, 800), 25), Node("floating_con", true, Rect(346, 290, 588, 222), 25)),
         ScreenRect{346, 265, 934, 512}},
        {"tiled beside another, no title bar",
         Tree(Node("con", false, Rect(0, 0, 640, 800), 0) + "," + Node("con", true, Rect(640, 0, 640, 800), 0), ""),
         ScreenRect{640, 0, 1280, 800}},
        {"nested split", Tree(Node("con", false, Rect(0, 0, 1280, 800), 0, Node("con", true, Rect(0, 425, 1280, 375), 25)), ""),
         ScreenRect{0, 400, 1280, 800}},
        {"an empty workspace has the focus", Tree("", "", true), std::nullopt},
        {"nothing has the focus", Tree(Node("con", false, Rect(0, 0, 1280, 800), 0), ""), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<ScreenRect> found = FocusedWindowInTree(c.tree);
        // Ends the test on a mismatch, because the comparisons below read c.expected and need it
        // to hold a value whenever found does.
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.what;
        if (found) {
            EXPECT_EQ(found->left, c.expected->left) << c.what;
            EXPECT_EQ(found->top, c.expected->top) << c.what;
            EXPECT_EQ(found->right, c.expected->right) << c.what;
            EXPECT_EQ(found->bottom, c.expected->bottom) << c.what;
        }
    }
}

TEST(SwayTreeTest, AnAnswerThatIsNoTreeIsAnError)
{
    // The first text breaks off inside an object; the second is valid JSON, but an array where the
    // root node should be an object.
    EXPECT_THROW(FocusedWindowInTree("{\"type\": \"root\", "), PlatformError);
    EXPECT_THROW(FocusedWindowInTree("[]"), PlatformError);
}

}  // namespace
}  // namespace velmora
