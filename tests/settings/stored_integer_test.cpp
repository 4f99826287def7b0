/*
 * Pins which texts ParseStoredInteger reads as a 32-bit number and which it answers with nullopt.
 * Both tests walk a table and print the text in quotes on a mismatch, which keeps blanks visible.
 */
#include "settings/stored_integer.h"

#include <gtest/gtest.h>

#include <limits>

namespace velmora {
namespace {

struct IntegerCase {
    const char* text;
    std::optional<int32_t> number;
};

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(StoredIntegerTest, ReadsTheNumbersATextStandsFor) {
    // $, x and 0x mark hexadecimal, with letters in either case: "$1f" is 1 * 16 + 15 = 31.
    // Without a mark, leading zeros leave the number decimal.
    const IntegerCase cases[] = {
        {"20", 20},          {"-1", -1},           {"+7", 7},
        {"007", 7},          {" 4", 4},            {"\t 4", 4},
        {"$4", 4},           {"$1f", 31},          {"x1F", 31},
        {"X10", 16},         {"0x10", 16},         {"0X7FFFFFFF", kMax},
        {"2147483647", kMax}, {"-2147483648", kMin}, {"0", 0},
    };
    for (const auto& [text, number] : cases) {
        EXPECT_EQ(ParseStoredInteger(text), number) << '"' << text << '"';
    }
}

TEST(StoredIntegerTest, TextThatIsNotAWholeNumberHasNone) {
    // Blanks may lead but not trail, and a sign does not go with a hexadecimal mark. $80000000 is
    // one above kMax and is refused, not wrapped round to kMin.
    const char* const texts[] = {
        "",    " ",   "four", "4 ",  "4x",   "1e3",        "-",           "+",
        "$",   "0x",  "x",    "-$4", "+0x4", "$80000000",  "$FFFFFFFF",   "2147483648",
        "-2147483649", "99999999999999999999", "4\n", "\xEF\xBC\x94",  // a full-width four
    };
    for (const char* text : texts) {
        EXPECT_EQ(ParseStoredInteger(text), std::nullopt) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace velmora
