#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the key settings dialog's design puts its controls, for the tests
// that check them on each platform.
namespace velmora::test_support::key_dialog_places {

struct GroupPlace {
    const char* box;
    const char* modifiers;
    const char* keys;
    const char* caption;  // UTF-8
    QPoint origin;
};

inline const GroupPlace kGroups[] = {
    {"GroupBox1", "fraFullScreen", "lstFullScreen", "スクリーン全体", {8, 8}},
    {"GroupBox2", "fraActiveWindow", "lstActiveWindow", "アクティブウィンドウ", {184, 8}},
    {"GroupBox3", "fraMouseWindow", "lstMouseWindow", "マウスの下のウィンドウ", {360, 8}},
    // Below the three, which keep their places.
    {"GroupBox4", "fraRegion", "lstRegion", "範囲", {8, 128}},
};
inline constexpr QSize kGroupSize{169, 113};
// Inside each group.
inline constexpr QRect kModifiersPlace{8, 16, 57, 89};
inline constexpr QRect kKeysPlace{72, 22, 89, 81};

inline constexpr QRect kOkPlace{344, 216, 89, 25};
inline constexpr QRect kCancelPlace{440, 216, 89, 25};

}  // namespace velmora::test_support::key_dialog_places
