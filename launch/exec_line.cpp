/*
 * Turns a desktop entry's Exec line into an argument list and a path into a file URI. The line is
 * first split into fields with the quoting undone, then each field has its codes replaced, and
 * fields that held only a removed code drop out. An open quote, an unknown code or a missing
 * program rejects the whole line instead of giving a partial command.
 */
#include "launch/exec_line.h"

#include <cctype>
#include <filesystem>

#include "platform/utf8_path.h"

namespace velmora {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

bool IsEscapableInQuotes(char c)
{
    return c == '"' || c == '`' || c == '$' || c == '\\';
}

bool IsDeprecatedCode(char code)
{
    return code == 'd' || code == 'D' || code == 'n' || code == 'N' || code == 'v' || code == 'm';
}

// One field with its codes replaced; nothing for an unknown code or a lone "%" at its end.
std::optional<std::string> ExpandField(const std::string& field, const ExecFieldValues& values)
{
    std::string expanded;
    for (size_t position = 0; position < field.size(); ++position) {
        if (field[position] != '%') {
            expanded += field[position];
            continue;
        }
        // Steps onto the code character, which the loop then passes; a field such as "100%" has
        // none and ends here.
        if (++position == field.size()) {
            return std::nullopt;
        }
        const char code = field[position];
        switch (code) {
        case 'f':
        case 'F':
            // The value is not scanned again, so a "%" in a path stays as it is.
            expanded += values.path;
            break;
        case 'u':
        case 'U':
            expanded += values.uri;
            break;
        case 'c':
            expanded += values.name;
            break;
        case 'k':
            expanded += values.location;
            break;
        case '%':
            expanded += '%';
            break;
        case 'i':
            // Two arguments of their own; inside a longer field it has no place.
            break;
        default:
            if (!IsDeprecatedCode(code)) {
                return std::nullopt;
            }
            break;
        }
    }
    return expanded;
}

// Tells a field to drop from one that merely expands to nothing: "%d" gives no argument, but
// "--x=%d" gives "--x=", and "%c" with an empty name gives an empty argument.
bool IsRemovedCode(const std::string& field)
{
    return field.size() == 2 && field[0] == '%' && (field[1] == 'i' || IsDeprecatedCode(field[1]));
}

}  // namespace

std::optional<std::vector<std::string>> SplitExecLine(const std::string& line)
{
    std::vector<std::string> fields;
    std::string field;
    // Kept apart from the text so that an empty pair of quotes still counts as a field: a "" b
    // gives three.
    bool inField = false;
    bool quoted = false;
    for (size_t position = 0; position < line.size(); ++position) {
        const char c = line[position];
        if (quoted) {
            if (c == '"') {
                // Ends the quoted stretch but not the field: a"b c"d is read as the one field ab
                // cd.
                quoted = false;
            } else if (c == '\\' && position + 1 < line.size() && IsEscapableInQuotes(line[position + 1])) {
                field += line[++position];
            } else {
                // A backslash before any other character stays in the text.
                field += c;
            }
        } else if (IsBlank(c)) {
            if (inField) {
                fields.push_back(std::move(field));
                // A moved-from string has an unspecified value, so it is emptied before reuse.
                field.clear();
                inField = false;
            }
        } else {
            inField = true;
            if (c == '"') {
                quoted = true;
            } else {
                field += c;
            }
        }
    }
    // An open quote makes the whole line unreadable; starting a guessed half of it would be worse.
    if (quoted) {
        return std::nullopt;
    }
    if (inField) {
        fields.push_back(std::move(field));
    }
    return fields;
}

std::optional<std::vector<std::string>> ExpandExecLine(const std::string& line, const ExecFieldValues& values)
{
    // Splitting before expanding keeps a path with blanks in one argument.
    const std::optional<std::vector<std::string>> fields = SplitExecLine(line);
    if (!fields || fields->empty()) {
        return std::nullopt;
    }
    std::vector<std::string> arguments;
    for (const std::string& field : *fields) {
        // Handled here because it gives two arguments, which ExpandField cannot return; with an
        // empty icon the field goes on and is dropped below.
        if (field == "%i" && !values.icon.empty()) {
            arguments.push_back("--icon");
            arguments.push_back(values.icon);
            continue;
        }
        std::optional<std::string> expanded = ExpandField(field, values);
        if (!expanded) {
            return std::nullopt;
        }
        if (!IsRemovedCode(field)) {
            arguments.push_back(std::move(*expanded));
        }
    }
    // The program itself must be named: a line of removed codes alone names none.
    if (arguments.empty() || arguments.front().empty()) {
        return std::nullopt;
    }
    return arguments;
}

std::string FileUri(const std::string& path)
{
    std::error_code ignored;
    // On failure this is empty, and the path is then used as it was passed in.
    const std::filesystem::path absolute = std::filesystem::absolute(Utf8Path(path), ignored);
    // "/" between the parts on every system; a drive ("C:/...") after one more.
    std::string text = absolute.empty() ? path : Utf8Text(absolute.generic_u8string());
    const bool drive = text.size() >= 2 && text[1] == ':' && std::isalpha(static_cast<unsigned char>(text[0]));
    if (drive) {
        text.insert(0, "/");
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file://";
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Unsigned, since a UTF-8 byte above 0x7F can be negative as a char and would spoil the
        // index into kHex; 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~' || byte == '/' || (drive && i == 2);
        if (unreserved) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 0x0F];
        }
    }
    return uri;
}

}  // namespace velmora
