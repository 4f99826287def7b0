/*
 * Checks how a desktop file id becomes a bus name and an object path.
 */
#include "platform/dbus/qt_dbus_activator.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(BusAddressOf, NamesTheApplicationAfterItsDesktopFileId)
{
    // Object paths allow no hyphen, so it becomes an underscore there, while the bus name keeps
    // it.
    const ApplicationBusAddress viewer = BusAddressOf("org.example.Image-Viewer.desktop");
    EXPECT_EQ(viewer.busName, "org.example.Image-Viewer");
    EXPECT_EQ(viewer.objectPath, "/org/example/Image_Viewer");

    for (const std::string id : {"viewer", ".desktop", ""}) {
        EXPECT_EQ(BusAddressOf(id).busName, "") << id;
        EXPECT_EQ(BusAddressOf(id).objectPath, "") << id;
    }
}

}  // namespace
}  // namespace velmora
