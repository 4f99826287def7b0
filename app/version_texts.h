#pragma once

#include "app/version_number.h"

namespace velmora {

// The texts that name the program, its version and its maker.
inline constexpr const char* VersionNumber = VELMORA_VERSION_NUMBER;
inline constexpr const char* ProductVersionText = "Velmora  Ver " VELMORA_VERSION_NUMBER;
inline constexpr const char* CopyrightNotice = "Copyright (C) 2026 Halvane";
inline constexpr const char* MakerAndWebSite = "Halvane  https://www.halvane.example/";
// The main window's own hint: its status bar shows it where no control has a hint.
inline constexpr const char* BannerText = "Velmora Ver " VELMORA_VERSION_NUMBER " Copyright (C) 2026 Halvane";

}  // namespace velmora
