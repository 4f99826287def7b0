#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmora {

// The number a stored text stands for: leading blanks, then either an optional
// sign and decimal digits, or hexadecimal digits after "$", "x" or "0x" (any
// case); nothing may follow and the value must fit 32 bits signed. Anything else
// has no number, and the reader falls back to its default.
std::optional<int32_t> ParseStoredInteger(std::string_view text);

}  // namespace velmora
