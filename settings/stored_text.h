#pragma once

#include <string>
#include <string_view>

namespace velmora {

// How a value's text appears on its line in the settings file.
//
// Plain text is written as it is. Text that would not survive that (blanks at
// either end, control characters, a leading '"' or '@') is written in double
// quotes with the escapes \\ \" \n \r \t and \xHH. An unquoted value of the form
// @Type(...) is a typed value, not text: hand-written binary or variant data
// that the program never writes and does not accept where it expects text.
struct StoredValue {
    bool typed = false;
    std::string text;  // the text; for a typed value, what stands between the parentheses
};

// `raw` is what follows the '=' on the value's line, blanks at either end removed.
StoredValue DecodeStoredValue(std::string_view raw);

std::string EncodeStoredText(std::string_view text);

}  // namespace velmora
