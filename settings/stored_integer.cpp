/*
 * Turns a stored text into a 32-bit number, or into nothing when it does not fit the form as a
 * whole. After the blanks, a prefix selects hexadecimal and anything else is read as decimal with
 * an optional sign. Both ways gather digits in 64 bits under a limit, so the final narrowing loses
 * nothing.
 */
#include "settings/stored_integer.h"

#include <limits>

namespace velmora {
namespace {

// Gives -1 for what is no digit in this base: 'a' has the value 10, which base 16 accepts and base
// 10 refuses.
int DigitValue(char c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9') {
        value = c - '0';
    } else if (c >= 'a' && c <= 'f') {
        value = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
        value = c - 'A' + 10;
    }
    return value < base ? value : -1;
}

// Digits only, at least one; the magnitude is bounded by `limit` so that the
// most negative number, whose magnitude exceeds the largest positive, still fits.
std::optional<int64_t> ParseMagnitude(std::string_view digits, int base, int64_t limit) {
    if (digits.empty()) {
        return std::nullopt;
    }
    int64_t magnitude = 0;
    for (char c : digits) {
        const int digit = DigitValue(c, base);
        if (digit < 0) {
            return std::nullopt;
        }
        magnitude = magnitude * base + digit;
        // Checked after each digit, so the next multiplication starts from at most limit and a
        // long run of digits cannot overflow 64 bits.
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return magnitude;
}

bool StartsWithHexPrefix(std::string_view text, std::string_view& digits) {
    if (text.starts_with('$') || text.starts_with('x') || text.starts_with('X')) {
        digits = text.substr(1);
        return true;
    }
    if (text.starts_with("0x") || text.starts_with("0X")) {
        digits = text.substr(2);
        return true;
    }
    return false;
}

}  // namespace

std::optional<int32_t> ParseStoredInteger(std::string_view text) {
    constexpr int64_t largest = std::numeric_limits<int32_t>::max();
    const size_t first = text.find_first_not_of(" \t");
    text = first == std::string_view::npos ? std::string_view{} : text.substr(first);

    std::string_view hexDigits;
    // Comes before the sign, so "-0x10" is read as decimal and fails at the x. "$FFFFFFFF" exceeds
    // the limit and is refused, not wrapped to -1.
    if (StartsWithHexPrefix(text, hexDigits)) {
        const auto magnitude = ParseMagnitude(hexDigits, 16, largest);
        return magnitude ? std::optional<int32_t>(static_cast<int32_t>(*magnitude)) : std::nullopt;
    }

    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) {
        text.remove_prefix(1);
    }
    const auto magnitude = ParseMagnitude(text, 10, negative ? largest + 1 : largest);
    if (!magnitude) {
        return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -*magnitude : *magnitude);
}

}  // namespace velmora
