/*
 * Checks that DecodeStoredValue undoes EncodeStoredText, and how the decoder tells plain text from
 * typed values. The first test sends each text through both functions, the second pins the encoded
 * form, and the third gives the decoder raw values directly.
 */
#include "settings/stored_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using namespace std::string_literals;

TEST(StoredTextTest, EveryTextComesBackAsWritten) {
    // The s suffix keeps the whole length of the entry with a nul in it; from a bare literal the
    // string would end after "nul".
    const std::string texts[] = {
        "",
        "capt_",
        "/home/me/写真/",
        " 4",
        "4 ",
        "\tboth ",
        "C:\\shots\\",
        "a\\nb",
        "\"quoted\"",
        "say \"cheese\"",
        "@Variant(\\0\\0)",
        "@",
        "line\nbreak\r\n",
        "nul\0and\x01\x7F"s,
        "a;b,c=d#e",
    };
    for (const std::string& text : texts) {
        const std::string raw = EncodeStoredText(text);
        const StoredValue value = DecodeStoredValue(raw);
        EXPECT_FALSE(value.typed) << raw;
        EXPECT_EQ(value.text, text) << raw;
        // The store keeps one value to a line, so a raw line break would cut the value in two.
        EXPECT_EQ(raw.find('\n'), std::string::npos) << raw;
    }
}

TEST(StoredTextTest, PlainTextIsWrittenAsItIs) {
    EXPECT_EQ(EncodeStoredText("/home/me/写真/"), "/home/me/写真/");
    EXPECT_EQ(EncodeStoredText("C:\\shots\\"), "C:\\shots\\");
    // The blank at the start brings the quotes; the backslashes above and the minus sign below do
    // not.
    EXPECT_EQ(EncodeStoredText(" 4"), "\" 4\"");
    EXPECT_EQ(EncodeStoredText("-1"), "-1");
}

TEST(StoredTextTest, ReadsHandWrittenValues) {
    struct Case {
        const char* raw;
        bool typed;
        const char* text;
    };
    // A typed value needs an @, a name and a bracketed body that ends the text: "@(x)" lacks the
    // name and "@Foo(x) y" goes on after the bracket, so both stay text. Quotes count only when
    // they enclose the whole value. Inside them \x41 becomes A, while \q and the one-digit \x4
    // stay as written.
    const Case cases[] = {
        {"@ByteArray(abc)", true, "abc"},
        {"@Variant(\\0\\0\\0\\x2\\0\\0\\0,)", true, "\\0\\0\\0\\x2\\0\\0\\0,"},
        {"@Invalid()", true, ""},
        {"@Rect(0 0 1 1)", true, "0 0 1 1"},
        {"@Foo", false, "@Foo"},
        {"@(x)", false, "@(x)"},
        {"@Foo(x) y", false, "@Foo(x) y"},
        {"\"@ByteArray(abc)\"", false, "@ByteArray(abc)"},
        {"\"unclosed", false, "\"unclosed"},
        {"\"a\" b", false, "\"a\" b"},
        {"\"\"", false, ""},
        {"\"\\x41\\q\\x4\"", false, "A\\q\\x4"},
        {"C:\\new\\", false, "C:\\new\\"},
    };
    for (const auto& [raw, typed, text] : cases) {
        const StoredValue value = DecodeStoredValue(raw);
        EXPECT_EQ(value.typed, typed) << raw;
        EXPECT_EQ(value.text, text) << raw;
    }
}

}  // namespace
}  // namespace velmora
