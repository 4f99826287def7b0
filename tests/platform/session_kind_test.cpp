/*
 * Checks how SessionKindOf tells Wayland from X11 by two strings, either of which may be null.
 */
#include "platform/session_kind.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct SessionCase {
    const char* waylandDisplay;
    const char* sessionType;
    SessionKind expected;
};

TEST(SessionKindTest, WaylandWhenTheSessionNamesADisplayOrSaysSo)
{
    // A display name that is not empty decides for Wayland whatever the type says. Without one
    // only the exact "wayland" does, so "Wayland" gives X11.
    const SessionCase cases[] = {
        {nullptr, nullptr, SessionKind::X11},
        {"", "", SessionKind::X11},
        {nullptr, "x11", SessionKind::X11},
        {nullptr, "tty", SessionKind::X11},
        {"wayland-1", nullptr, SessionKind::Wayland},
        // A compositor nested in an X11 session still names its display.
        {"wayland-1", "x11", SessionKind::Wayland},
        {"", "wayland", SessionKind::Wayland},
        {nullptr, "Wayland", SessionKind::X11},
    };
    for (const SessionCase& c : cases) {
        EXPECT_EQ(SessionKindOf(c.waylandDisplay, c.sessionType), c.expected)
            << (c.waylandDisplay ? c.waylandDisplay : "(unset)") << " / " << (c.sessionType ? c.sessionType : "(unset)");
    }
}

}  // namespace
}  // namespace velmora
