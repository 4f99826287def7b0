/*
 * Translates between a setting's text and the form it has on its line. Decoding tries the typed
 * form first, then the quoted one, and otherwise takes the characters as they stand. Encoding adds
 * quotes only where the plain form would not come back the same, so NeedsQuotes has to keep step
 * with what decoding treats specially.
 */
#include "settings/stored_text.h"

#include <optional>

namespace velmora {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsControl(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "@" and a type name, then the data in parentheses running to the end.
std::optional<std::string_view> TypedValueData(std::string_view raw) {
    if (!raw.starts_with('@') || !raw.ends_with(')')) {
        return std::nullopt;
    }
    const size_t open = raw.find('(');
    // The "@" is at 0, so a parenthesis at 1 leaves no type name: "@(x)" stays text.
    if (open == std::string_view::npos || open < 2) {
        return std::nullopt;
    }
    for (char c : raw.substr(1, open - 1)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) {
            return std::nullopt;
        }
    }
    // For "@Blob(12)", open is 5 and the size 9, so the 2 characters from index 6 are returned.
    return raw.substr(open + 1, raw.size() - open - 2);
}

// The text of a quoted value, or nothing when the quotes are not closed exactly
// at the end; such a value is then taken as written.
std::optional<std::string> UnquotedText(std::string_view raw) {
    if (raw.size() < 2 || !raw.starts_with('"')) {
        return std::nullopt;
    }
    std::string text;
    for (size_t i = 1; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c == '"') {
            return i + 1 == raw.size() ? std::optional<std::string>(std::move(text)) : std::nullopt;
        }
        if (c != '\\' || i + 1 == raw.size()) {
            text += c;
            continue;
        }
        const char escaped = raw[++i];
        switch (escaped) {
        case 'n': text += '\n'; break;
        case 'r': text += '\r'; break;
        case 't': text += '\t'; break;
        case '\\':
        case '"': text += escaped; break;
        case 'x':
            // Exactly two digits are taken: "\x41B" gives "A" and then a plain "B". With fewer
            // than two, the escape is kept as written.
            if (i + 2 < raw.size() && HexValue(raw[i + 1]) >= 0 && HexValue(raw[i + 2]) >= 0) {
                text += static_cast<char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
                i += 2;
                break;
            }
            [[fallthrough]];
        default:
            // An unknown escape stays as written, so a hand-written backslash is not lost.
            text += '\\';
            text += escaped;
        }
    }
    return std::nullopt;
}

bool NeedsQuotes(std::string_view text) {
    // An empty value decodes to empty text as it is, and the checks of front and back below need
    // at least one character.
    if (text.empty()) {
        return false;
    }
    // Quotes and backslashes further inside need no quoting, since escapes are undone only in a
    // value that starts with a quote.
    if (IsBlank(text.front()) || IsBlank(text.back()) || text.front() == '"' || text.front() == '@') {
        return true;
    }
    for (char c : text) {
        if (IsControl(c)) {
            return true;
        }
    }
    return false;
}

}  // namespace

StoredValue DecodeStoredValue(std::string_view raw) {
    // Text that merely looks typed is quoted by EncodeStoredText, so it starts with '"' here and
    // is not caught by this test.
    if (const auto data = TypedValueData(raw)) {
        return {true, std::string(*data)};
    }
    if (auto text = UnquotedText(raw)) {
        return {false, std::move(*text)};
    }
    return {false, std::string(raw)};
}

std::string EncodeStoredText(std::string_view text) {
    if (!NeedsQuotes(text)) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': quoted += "\\\\"; break;
        case '"': quoted += "\\\""; break;
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        default:
            if (IsControl(c)) {
                // The upper four bits give the first digit and the lower four the second, so the
                // byte 0x1B is written as \x1B.
                const auto byte = static_cast<unsigned char>(c);
                quoted += "\\x";
                quoted += kHexDigits[byte >> 4];
                quoted += kHexDigits[byte & 0x0F];
            } else {
                quoted += c;
            }
        }
    }
    quoted += '"';
    return quoted;
}

}  // namespace velmora
