#include "app/byte_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(ByteTextTest, EveryByteStringComesBackUnchanged)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"ASCII", "/home/me/capt_"},
        {"UTF-8", "/home/me/写真/𝄞"},
        {"Latin-1", "/home/me/caf\xe9/"},
        {"cut sequence", "ab\xe5\x86"},
        {"overlong slash", "a\xc0\xaf" "b"},
        {"encoded surrogate", "\xed\xa0\x80"},
        {"above U+10FFFF", "\xf4\x90\x80\x80"},
        {"lone continuation bytes", "\x80\xbf\xff"},
        {"escape's own UTF-8", "\xed\xb3\xa9"},
    };
    for (const auto& [what, bytes] : cases) {
        EXPECT_EQ(BytesFromText(TextFromBytes(bytes)), bytes) << what;
    }
}

TEST(ByteTextTest, Utf8ShowsAsItsCharactersAndOtherBytesAsTheirEscapes)
{
    EXPECT_EQ(TextFromBytes("写真/𝄞"), QString::fromUtf8("写真/𝄞"));
    EXPECT_EQ(TextFromBytes("caf\xe9/"), QString::fromUtf16(u"caf\xdce9/"));
    // An edit around the escaped byte keeps it.
    EXPECT_EQ(BytesFromText(TextFromBytes("caf\xe9/") + "sub/"), "caf\xe9/sub/");
    // A lone surrogate that stands for no byte has no bytes of its own.
    EXPECT_EQ(BytesFromText(QString::fromUtf16(u"a\xd800" "b")), "a\xef\xbf\xbd" "b");
}

}  // namespace
}  // namespace velmora
