/*
 * Answers file-type questions from the shell's registrations. Both methods go through one helper
 * that asks for the length first, then for the text, and gives an empty string when either call
 * fails. An extension with a registered executable passes as its own type, so what the first
 * method returns can go straight into the second.
 */
#include "platform/win32/shell_associations.h"

#include <windows.h>
#include <shlwapi.h>

#include "platform/win32/wide_text.h"

namespace velmora {

namespace {

// The string the shell keeps for the extension; empty when it has none.
std::string Associated(ASSOCSTR what, const std::string& extension)
{
    const std::wstring key = WideText(extension);
    DWORD length = 0;
    // Without a buffer the call answers S_FALSE and reports the size needed.
    if (::AssocQueryStringW(ASSOCF_NOTRUNCATE, what, key.c_str(), nullptr, nullptr, &length) != S_FALSE ||
        length == 0) {
        return {};
    }
    std::wstring text(length, L'\0');
    if (::AssocQueryStringW(ASSOCF_NOTRUNCATE, what, key.c_str(), nullptr, text.data(), &length) != S_OK) {
        return {};
    }
    // The reported count includes the terminating null: 12 leaves 11 characters.
    text.resize(length > 0 ? length - 1 : 0);
    return Utf8OfWide(text);
}

}  // namespace

std::string ShellAssociations::MimeTypeOf(const std::string& extension) const
{
    return Associated(ASSOCSTR_EXECUTABLE, extension).empty() ? std::string() : extension;
}

std::optional<ApplicationEntry> ShellAssociations::DefaultApplicationFor(const std::string& mimeType) const
{
    std::string executable = Associated(ASSOCSTR_EXECUTABLE, mimeType);
    if (executable.empty()) {
        return std::nullopt;
    }
    ApplicationEntry entry;
    entry.exec = std::move(executable);
    entry.name = Associated(ASSOCSTR_FRIENDLYAPPNAME, mimeType);
    return entry;
}

}  // namespace velmora
