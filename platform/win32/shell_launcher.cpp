/*
 * Turns a launch request into one ShellExecuteW call and its result into a LaunchOutcome. The
 * first argument goes as the file; the others are quoted one by one and joined by spaces into a
 * single parameter string, which the started program splits again. An empty request is answered
 * without asking the shell.
 */
#include "platform/win32/shell_launcher.h"

#include <windows.h>
#include <shellapi.h>

#include "platform/win32/wide_text.h"

namespace velmora {

namespace {

// A parameter as the started program's command line reads it back: quoted,
// its quotes and the backslashes before them escaped.
std::wstring Quoted(const std::wstring& parameter)
{
    std::wstring quoted = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : parameter) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes are special only before a quote: one before a quote becomes three (2 * 1 +
        // 1), one before a letter stays one.
        quoted.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    // Doubled, or a parameter ending in a backslash would escape the closing quote.
    quoted.append(2 * backslashes, L'\\');
    return quoted + L"\"";
}

LaunchOutcome OutcomeOf(INT_PTR code)
{
    switch (code) {
    case 0:
    case SE_ERR_OOM:
        return LaunchOutcome::OutOfResources;
    case SE_ERR_FNF:
        return LaunchOutcome::FileNotFound;
    case SE_ERR_PNF:
        return LaunchOutcome::PathNotFound;
    case SE_ERR_ACCESSDENIED:
        return LaunchOutcome::AccessDenied;
    case ERROR_BAD_FORMAT:
        return LaunchOutcome::BadFormat;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        return LaunchOutcome::NoAssociation;
    default:
        // ShellExecuteW's result is no real handle: above 32 it means success, otherwise it is an
        // error code.
        return code > 32 ? LaunchOutcome::Started : LaunchOutcome::OtherFailure;
    }
}

}  // namespace

LaunchOutcome ShellLauncher::Launch(const LaunchRequest& request)
{
    if (request.arguments.empty()) {
        return LaunchOutcome::FileNotFound;
    }
    std::wstring parameters;
    for (size_t i = 1; i < request.arguments.size(); ++i) {
        parameters += (i > 1 ? L" " : L"") + Quoted(WideText(request.arguments[i]));
    }
    const std::wstring file = WideText(request.arguments.front());
    const std::wstring folder = WideText(request.workingFolder);
    const HINSTANCE result = ::ShellExecuteW(nullptr, nullptr, file.c_str(),
                                             parameters.empty() ? nullptr : parameters.c_str(),
                                             folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    return OutcomeOf(reinterpret_cast<INT_PTR>(result));
}

}  // namespace velmora
