/*
 * Holds an INI text as a list of lines and looks up or changes single values in it. The
 * constructor splits the text, lookups scan the lines afresh with the parsers below, and Text
 * joins them again. No index is kept, so an Entry is good only until lines_ changes. A '\r' stays
 * at the end of its stored line, which preserves Windows line ends, and the parsers treat it as a
 * blank.
 */
#include "settings/ini_document.h"

#include <algorithm>

namespace velmora {
namespace {

constexpr std::string_view kBlanks = " \t\r";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

// Folds only A to Z, whatever the locale; bytes of non-ASCII letters must match exactly.
bool SameName(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

bool IsComment(std::string_view trimmed) {
    return trimmed.starts_with(';') || trimmed.starts_with('#');
}

// "[ View ]" yields "View". A line with text after the bracket, such as "[View] ; note", is no
// header.
std::optional<std::string_view> SectionName(std::string_view line) {
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.size() < 2 || !trimmed.starts_with('[') || !trimmed.ends_with(']')) {
        return std::nullopt;
    }
    return Trimmed(trimmed.substr(1, trimmed.size() - 2));
}

// The value's name, and where its text starts, for a "name=value" line.
std::optional<std::pair<std::string_view, size_t>> ValueLine(std::string_view line) {
    if (IsComment(Trimmed(line))) {
        return std::nullopt;
    }
    // The first '=' ends the name, so a value may itself contain '='.
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    // For "name = text" the offset is 7. With nothing but blanks after the '=', it is the line's
    // length.
    const size_t text = line.find_first_not_of(kBlanks, equals + 1);
    return std::pair{Trimmed(line.substr(0, equals)), text == std::string_view::npos ? line.size() : text};
}

}  // namespace

IniDocument::IniDocument(std::string_view text) {
    // The mark is taken off so that a header on the first line is still recognised; Text puts it
    // back.
    byteOrderMark_ = text.starts_with(kByteOrderMark);
    if (byteOrderMark_) {
        text.remove_prefix(kByteOrderMark.size());
    }
    while (!text.empty()) {
        // A final '\n' starts no further line: "a\nb\n" gives two lines, just as "a\nb" does.
        const size_t end = text.find('\n');
        lines_.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
}

std::optional<IniDocument::Entry> IniDocument::FindEntry(std::string_view section, std::string_view name) const {
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        if (const auto header = SectionName(line)) {
            // A later header of the same name resumes the search, so a section split in two is
            // searched in both places. Lines before the first header belong to no section.
            inSection = SameName(*header, section);
            continue;
        }
        if (!inSection) {
            continue;
        }
        if (const auto value = ValueLine(line); value && SameName(value->first, name)) {
            return Entry{i, value->second};
        }
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::Find(std::string_view section, std::string_view name) const {
    const auto entry = FindEntry(section, name);
    if (!entry) {
        return std::nullopt;
    }
    // A value with no text gives an empty string, unlike a missing one, which gives nullopt.
    return std::string(Trimmed(std::string_view(lines_[entry->line]).substr(entry->valueStart)));
}

void IniDocument::Set(std::string_view section, std::string_view name, std::string_view raw) {
    if (const auto entry = FindEntry(section, name)) {
        std::string& line = lines_[entry->line];
        const bool crlf = line.ends_with('\r');
        if (crlf) {
            line.pop_back();
        }
        // Keeps the name, the '=' and the blanks after it. The limit matters for "name=\r": its
        // offset is 6, but only 5 characters remain once the '\r' is off.
        line.resize(std::min(entry->valueStart, line.size()));
        line += raw;
        if (crlf) {
            line += '\r';
        }
        return;
    }

    // New lines end like the file's first line, so that a file kept with
    // Windows line ends keeps them throughout.
    const std::string lineEnd = !lines_.empty() && lines_.front().ends_with('\r') ? "\r" : "";
    const std::string valueLine = std::string(name) + "=" + std::string(raw) + lineEnd;
    // After the section's last value (or its header), so that comments and blank
    // lines that lead into the next section stay in front of it.
    std::optional<size_t> insertAfter;
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i];
        if (const auto header = SectionName(line)) {
            // Stops at the header after the first matching section, so a repeated section gets its
            // new value in the first place it occurs.
            if (insertAfter) {
                break;
            }
            inSection = SameName(*header, section);
            if (inSection) {
                insertAfter = i;
            }
        } else if (inSection && !Trimmed(line).empty() && !IsComment(Trimmed(line))) {
            // In "[A]", "x=1", "", "; about B", "[B]" this ends at index 1, and the new line goes
            // in at index 2, ahead of the blank one.
            insertAfter = i;
        }
    }
    if (insertAfter) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(*insertAfter + 1), valueLine);
        return;
    }
    // One blank line sets the new section apart, unless the file is empty or already ends in one.
    if (!lines_.empty() && !Trimmed(lines_.back()).empty()) {
        lines_.push_back(lineEnd);
    }
    lines_.push_back("[" + std::string(section) + "]" + lineEnd);
    lines_.push_back(valueLine);
}

std::string IniDocument::Text() const {
    std::string text = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
    // The last line gets a '\n' too, whether or not the text read in had one.
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    return text;
}

}  // namespace velmora
