#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/default_save_folder.h"

namespace velmora {

// A stored setting: its section, its name and the default every reader gets
// when the file does not hold it. Each setting is named here once, and every
// read and write goes through these.
struct IntegerSetting {
    std::string_view section;
    std::string_view name;
    int32_t defaultValue;
};

// Written as -1 (on) and 0 (off); any number but 0 reads as on.
struct FlagSetting {
    std::string_view section;
    std::string_view name;
    bool defaultValue;
};

struct TextSetting {
    std::string_view section;
    std::string_view name;
    // A function, since a default may depend on where the program runs.
    std::string (*defaultValue)();
};

namespace settings {

// The main window's place.
inline constexpr IntegerSetting Left{"Startup", "Left", 20};
inline constexpr IntegerSetting Top{"Startup", "Top", 20};

// The main window's controls.
inline constexpr TextSetting SaveFolder{"Setting", "SaveFolder", &DefaultSaveFolder};
inline constexpr TextSetting FileHeader{"Setting", "FileHeader", [] { return std::string("capt_"); }};
inline constexpr IntegerSetting FileSerNum{"Setting", "FileSerNum", 3};
inline constexpr IntegerSetting FileType{"Setting", "FileType", 0};
inline constexpr FlagSetting CopyClip{"Setting", "CopyClip", false};
inline constexpr FlagSetting AfterPreview{"Setting", "AfterPreview", true};
inline constexpr FlagSetting AfterOpen{"Setting", "AfterOpen", false};
inline constexpr FlagSetting AfterNotify{"Setting", "AfterNotify", false};
inline constexpr IntegerSetting PixelFormat{"Setting", "PixelFormat", 0};

// The hotkeys: a virtual-key code and a modifier flag for each capture target.
inline constexpr IntegerSetting KeyFullScreen{"Setting", "KeyFullScreen", 44};
inline constexpr IntegerSetting KeyActiveWindow{"Setting", "KeyActiveWindow", 44};
inline constexpr IntegerSetting KeyMouseWindow{"Setting", "KeyMouseWindow", 123};
inline constexpr IntegerSetting KeyRegion{"Setting", "KeyRegion", 44};
inline constexpr IntegerSetting ModFullScreen{"Setting", "ModFullScreen", 0};
inline constexpr IntegerSetting ModActiveWindow{"Setting", "ModActiveWindow", 1};
inline constexpr IntegerSetting ModMouseWindow{"Setting", "ModMouseWindow", 0};
inline constexpr IntegerSetting ModRegion{"Setting", "ModRegion", 4};

}  // namespace settings
}  // namespace velmora
