/*
 * Converts bytes to text and back, one sequence at a time. TextFromBytes decodes valid UTF-8 and
 * escapes each other byte, and BytesFromText reverses both. The two stay unambiguous because the
 * decoder refuses encoded surrogates, so it yields a lone surrogate for an escaped byte alone.
 */
#include "app/byte_text.h"

#include <cstdint>

namespace velmora {
namespace {

// A byte below 0x80 is valid by itself, so only 0x80 to 0xFF are ever added to this: 0xE9 becomes
// 0xDCE9.
constexpr char16_t kEscapedByteBase = 0xDC00;

// The length of the valid UTF-8 sequence at the start of `bytes`, 0 for none:
// no overlong forms, no surrogates, nothing above U+10FFFF.
size_t ValidSequenceLength(std::string_view bytes, char32_t& codePoint)
{
    // The first byte is read unchecked, so `bytes` must not be empty. The cast keeps bytes from
    // 0x80 up from turning negative where char is signed.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
    const uint8_t lead = byte(0);
    size_t length = 0;
    char32_t lowest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF only continue a sequence, so
    // none of them is accepted as a lead.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        lowest = 0x80;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        lowest = 0x800;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        lowest = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (bytes.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 =
        // 0xE9.
        codePoint = (codePoint << 6) | (byte(i) & 0x3Fu);
    }
    // Catches what the lead byte alone does not show: E0 80 AF decodes to 0x2F, below the 0x800
    // that three bytes are for.
    if (codePoint < lowest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        return 0;
    }
    return length;
}

// Writes the shortest form. Surrogates are not checked here; BytesFromText sorts them out first.
void AppendUtf8(std::string& bytes, char32_t codePoint)
{
    const auto add = [&](char32_t value) { bytes += static_cast<char>(value); };
    if (codePoint < 0x80) {
        add(codePoint);
    } else if (codePoint < 0x800) {
        add(0xC0 | (codePoint >> 6));
        add(0x80 | (codePoint & 0x3F));
    } else if (codePoint < 0x10000) {
        add(0xE0 | (codePoint >> 12));
        add(0x80 | ((codePoint >> 6) & 0x3F));
        add(0x80 | (codePoint & 0x3F));
    } else {
        add(0xF0 | (codePoint >> 18));
        add(0x80 | ((codePoint >> 12) & 0x3F));
        add(0x80 | ((codePoint >> 6) & 0x3F));
        add(0x80 | (codePoint & 0x3F));
    }
}

}  // namespace

QString TextFromBytes(std::string_view bytes)
{
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    while (!bytes.empty()) {
        char32_t codePoint = 0;
        size_t length = ValidSequenceLength(bytes, codePoint);
        if (length == 0) {
            // Overwrites whatever the failed attempt left in codePoint.
            codePoint = kEscapedByteBase + static_cast<uint8_t>(bytes.front());
            length = 1;
        }
        if (codePoint >= 0x10000) {
            text += QChar(QChar::highSurrogate(codePoint));
            text += QChar(QChar::lowSurrogate(codePoint));
        } else {
            text += QChar(static_cast<char16_t>(codePoint));
        }
        // A failed sequence gives up one byte only, and decoding resumes at the next: E3 81 41
        // yields two escapes and then "A".
        bytes.remove_prefix(length);
    }
    return text;
}

std::string BytesFromText(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        // Pairs are tested before escapes, since the second half of a pair may lie in the escape
        // range: U+1F480 is D83D DC80.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[++i].unicode()));
        } else if (unit >= kEscapedByteBase + 0x80 && unit <= kEscapedByteBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapedByteBase);
        } else if (QChar::isSurrogate(unit)) {
            // Other lone surrogates stand for no byte and have no valid UTF-8 form.
            AppendUtf8(bytes, QChar::ReplacementCharacter);
        } else {
            AppendUtf8(bytes, unit);
        }
    }
    return bytes;
}

}  // namespace velmora
