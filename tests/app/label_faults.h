#pragma once

#include <string>
#include <vector>

class QWidget;

namespace velmora::test_support {

// What is wrong with the labels inside `top`, one line each; empty when every
// label holds its whole text, descenders included, and runs neither under
// another control nor out of its panel.
std::vector<std::string> LabelFaults(const QWidget& top);

}  // namespace velmora::test_support
