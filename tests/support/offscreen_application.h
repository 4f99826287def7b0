#pragma once

#include <QApplication>

namespace velmora::test_support {

// A widget application on Qt's offscreen platform, for tests whose widgets are
// never shown: they need no display.
class OffscreenApplication {
private:
    int argc_ = 3;
    char name_[5] = "test";
    char platformOption_[10] = "-platform";
    char platform_[10] = "offscreen";
    char* argv_[3] = {name_, platformOption_, platform_};
    QApplication application_{argc_, argv_};
};

}  // namespace velmora::test_support
