/*
 * Checks that opening the platform on a display nobody serves throws a PlatformError whose message
 * names that display, with the quotes around it.
 */
#include <gtest/gtest.h>

#include "platform/platform_error.h"
#include "platform/x11/x11_platform.h"

namespace velmora {
namespace {

TEST(X11PlatformOpen, MissingDisplayIsReportedNotFatal)
{
    try {
        X11Platform::Open({.displayName = ":4242"});
        FAIL() << "a display nobody serves was opened";
    } catch (const PlatformError& error) {
        EXPECT_STREQ(error.what(), "ディスプレイ \":4242\" を開けません");
    }
}

}  // namespace
}  // namespace velmora
