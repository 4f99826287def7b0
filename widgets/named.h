#pragma once

#include <QObject>

namespace velmora {

// A form's control made under its design name, by which the form's tests
// find it too.
template <typename Widget>
Widget* Named(Widget* widget, const char* name)
{
    widget->setObjectName(name);
    return widget;
}

}  // namespace velmora
