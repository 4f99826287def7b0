#pragma once

#include <stdexcept>
#include <string>

#include <QObject>
#include <QString>

namespace velmora::test_support {

// The control of the window that bears the design's name, found as the
// window's children are, not through its members. A window without a control
// of that name and kind fails the test.
template <typename Kind>
Kind& Control(const QObject& window, const char* name)
{
    auto* control = window.findChild<Kind*>(QString::fromLatin1(name));
    if (control == nullptr) {
        throw std::logic_error(std::string("the window has no control named ") + name + " of that kind");
    }
    return *control;
}

}  // namespace velmora::test_support
