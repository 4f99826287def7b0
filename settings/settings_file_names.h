#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace velmora {

// The temporary names beside the file `name` begin with this: ".", the name
// (cut where it would make them longer than the folder takes), "."; 8
// hexadecimal digits follow. The folder is named, for its longest name, by
// `nameMax` (0 or less when it has none).
std::string TemporaryHead(const std::string& name, long nameMax);

// The head followed by the digits of `bits`.
std::string TemporaryName(const std::string& head, uint32_t bits);

bool IsTemporaryOf(std::string_view candidate, std::string_view head);

}  // namespace velmora
