#pragma once

#include <string>
#include <string_view>

namespace velmora {

// UTF-8, the program's text, and UTF-16, the W functions' text. Unpaired
// surrogates and invalid bytes become U+FFFD.
std::wstring WideText(std::string_view utf8);
std::string Utf8OfWide(std::wstring_view wide);

}  // namespace velmora
