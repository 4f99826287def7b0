#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// An INI file as lines, edited in place so that whatever a user wrote into it
// (comments, blank lines, unknown sections and keys, lines it cannot make sense
// of) is written back unchanged.
//
// "[Name]" starts a section; "name=value" inside a section is a value; lines
// whose first non-blank character is ';' or '#' are comments. Section and value
// names match without regard to ASCII case; where a name occurs twice, the first
// occurrence counts.
class IniDocument {
public:
    explicit IniDocument(std::string_view text);

    // What follows the '=' of the value's line, blanks at either end removed.
    std::optional<std::string> Find(std::string_view section, std::string_view name) const;

    // Replaces the value's text after the '=', or adds the value at the end of
    // its section, or the section at the end of the file.
    void Set(std::string_view section, std::string_view name, std::string_view raw);

    std::string Text() const;

private:
    struct Entry {
        size_t line;
        size_t valueStart;  // offset of the value's text within the line
    };
    std::optional<Entry> FindEntry(std::string_view section, std::string_view name) const;

    bool byteOrderMark_ = false;
    std::vector<std::string> lines_;
};

}  // namespace velmora
