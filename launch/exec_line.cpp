#include "launch/exec_line.h"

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

}  // namespace

std::string ExecutableOfCommandLine(const std::string& commandLine)
{
    size_t position = 0;
    while (position < commandLine.size() && IsBlank(commandLine[position])) {
        ++position;
    }

    std::string field;
    bool quoted = false;
    for (; position < commandLine.size(); ++position) {
        const char c = commandLine[position];
        if (!quoted) {
            if (IsBlank(c)) {
                break;
            }
            if (c == '"') {
                quoted = true;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = false;
        } else if (c == '\\' && position + 1 < commandLine.size()
                   && IsEscapableInQuotes(commandLine[position + 1])) {
            field += commandLine[++position];
        } else {
            field += c;
        }
    }
    // An open quote makes the whole line unreadable; starting a guessed half of it would be worse.
    return quoted ? std::string() : field;
}

}  // namespace velmora
