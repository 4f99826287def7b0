#pragma once

#include <QRect>

// Where the main window's design puts its buttons, for the tests that check
// them on each platform.
namespace velmora::test_support::main_window_places {

struct ButtonPlace {
    const char* name;
    QRect place;
};

inline const ButtonPlace kButtons[] = {
    {"cmdOpenLastFile", {224, 16, 89, 25}},
    {"cmdOpenSelect", {316, 16, 89, 25}},
    {"cmdOpenAll", {408, 16, 89, 25}},
    {"cmdEnd", {504, 16, 75, 25}},
};

}  // namespace velmora::test_support::main_window_places
