#pragma once

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// What the field codes of a desktop entry's Exec line stand for when one file is opened.
struct ExecFieldValues {
    std::string path;      // %f and %F
    std::string uri;       // %u and %U
    std::string icon;      // %i, as "--icon" and the icon; nothing when empty
    std::string name;      // %c, the translated name
    std::string location;  // %k, the desktop file's location
};

// The fields of an Exec line with the desktop entry quoting undone (XDG
// Desktop Entry standard): blanks separate fields; a double-quoted stretch keeps
// its blanks, and inside it a backslash makes a following '"', '`', '$' or '\'
// literal. Nothing when the line leaves a quote open.
std::optional<std::vector<std::string>> SplitExecLine(const std::string& line);

// The program and its arguments for an Exec line: the quoting undone, then
// each field code of every field replaced ("%%" by "%"; the deprecated %d %D
// %n %N %v %m removed). A field that is only a removed code, or an empty %i,
// gives no argument. Nothing when the line holds no program, leaves a quote
// open or holds a field code the standard does not know.
std::optional<std::vector<std::string>> ExpandExecLine(const std::string& line, const ExecFieldValues& values);

// The file URI of a path made absolute: every byte other than the unreserved
// characters and "/" percent-encoded.
std::string FileUri(const std::string& path);

}  // namespace velmora
