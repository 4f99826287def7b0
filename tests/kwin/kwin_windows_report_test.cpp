/*
 * Feeds JSON reports to KWinWindowsReportOf and checks the rectangles that come out. Windows and
 * outputs go in as x, y, width and height and come out as left, top, right and bottom. A report
 * that breaks this form, or that carries a script's error, ends in a PlatformError.
 */
#include "platform/kwin/kwin_windows.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/platform_error.h"

namespace velmora {
namespace {

// Two empty values count as the same. The first comparison also guards the second, which reads b
// only when both hold a value.
bool Same(const std::optional<ScreenRect>& a, const std::optional<ScreenRect>& b)
{
    return a.has_value() == b.has_value() &&
           (!a || (a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom));
}

TEST(KWinWindowsReport, GivesTheFramesAndOutputsInTheLayout)
{
    const KWinWindowsReport report = KWinWindowsReportOf(
        R"({"active": [500, 380, 584, 257], "pointer": [100.4, 119.6, 640, 400],
            "outputs": [[0, 0, 1920, 1080], [1920, 0, 1280, 1024]]})");
    // The far edges are sums: 500 + 584 = 1084 and 380 + 257 = 637. For the pointer's window they
    // are 740.4 and 519.6, rounded to 740 and 520.
    EXPECT_TRUE(Same(report.active, ScreenRect{500, 380, 1084, 637}));
    // Edges on the nearest whole unit, as a scaled output may place them between.
    EXPECT_TRUE(Same(report.underPointer, ScreenRect{100, 120, 740, 520}));
    ASSERT_EQ(report.outputs.size(), 2u);
    EXPECT_TRUE(Same(report.outputs[1], ScreenRect{1920, 0, 3200, 1024}));

    // A null window is a valid answer, whereas leaving its key out is refused.
    const KWinWindowsReport none = KWinWindowsReportOf(R"({"active": null, "pointer": null, "outputs": []})");
    EXPECT_FALSE(none.active);
    EXPECT_FALSE(none.underPointer);
}

TEST(KWinWindowsReport, RefusesAMalformedOneAndNamesTheScriptsFailure)
{
    for (const char* malformed : {
             "", "[]", R"({"active": null, "pointer": null})", R"({"active": null, "outputs": []})",
             R"({"active": [1, 2, 3], "pointer": null, "outputs": []})",
             R"({"active": [1, 2, 3, "4"], "pointer": null, "outputs": []})",
             R"({"active": [1, 2, -3, 4], "pointer": null, "outputs": []})",
             R"({"active": null, "pointer": null, "outputs": [[0, 0, 1e300, 1]]})",
             R"({"active": null, "pointer": null, "outputs": 3})",
         }) {
        EXPECT_THROW(KWinWindowsReportOf(malformed), PlatformError) << malformed;
    }
    // Caught by hand because the message matters too: the script's own words must still be in it.
    try {
        KWinWindowsReportOf(R"({"error": "TypeError: workspace.clientList is not a function"})");
        ADD_FAILURE() << "a failed script's report was taken";
    } catch (const PlatformError& error) {
        EXPECT_NE(std::string(error.what()).find("TypeError: workspace.clientList is not a function"),
                  std::string::npos);
    }
}

}  // namespace
}  // namespace velmora
