/*
 * Reads and replaces the settings file through the Win32 API. A replacement follows symbolic links
 * to the real target, writes a hidden temporary file in the same folder, flushes it and moves it
 * over the target. If no temporary file can be made, the target is overwritten where it is. The
 * cleanup builds its name head exactly as the replacement does, which is how it recognises files
 * from writes that were cut short.
 */
#include "settings/settings_file.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <random>
#include <utility>

#include "platform/stale_files.h"
#include "platform/utf8_path.h"
#include "platform/win32/wide_text.h"
#include "settings/settings_file_names.h"

namespace velmora {
namespace {

// NTFS and FAT take names of up to 255 UTF-16 units.
constexpr long kLongestName = 255;

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// Must run before any other system call or handle close, which could change the stored error.
std::error_code LastError() {
    return {static_cast<int>(::GetLastError()), std::system_category()};
}

// CreateFileW reports failure as INVALID_HANDLE_VALUE, not null. Mapping it to null lets callers
// test for nullptr and keeps the deleter from running on it.
Handle Opened(HANDLE handle) {
    return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

bool WriteAll(HANDLE file, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        // WriteFile counts in a DWORD, so the text goes out in pieces of at most 1 GiB; 2.5 GiB
        // takes at least three calls.
        const auto piece = static_cast<DWORD>(std::min<size_t>(text.size() - written, 1u << 30));
        DWORD wrote = 0;
        if (!::WriteFile(file, text.data() + written, piece, &wrote, nullptr)) {
            return false;
        }
        written += wrote;
    }
    return true;
}

std::string Utf8Of(const std::filesystem::path& path) {
    return Utf8Text(path.u8string());
}

// Overwrites the file where it is, for a folder that takes no new file. The
// space is claimed before the first byte changes, so a full disk leaves the
// old content whole.
std::error_code WriteInPlace(const std::filesystem::path& target, const std::string& text) {
    // Share mode 0 keeps other programs from opening the file while it is half written.
    const Handle file = Opened(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file == nullptr) {
        return LastError();
    }
    LARGE_INTEGER size{};
    LARGE_INTEGER start{};
    ::GetFileSizeEx(file.get(), &size);
    LARGE_INTEGER wanted{};
    wanted.QuadPart = static_cast<LONGLONG>(text.size());
    // Only growth needs new space: going from 100 to 300 bytes, the file is first extended to 300,
    // and a failure there leaves the first 100 bytes as they were.
    if (wanted.QuadPart > size.QuadPart &&
        (!::SetFilePointerEx(file.get(), wanted, nullptr, FILE_BEGIN) || !::SetEndOfFile(file.get()))) {
        return LastError();
    }
    // Claiming space moved the file pointer, so it goes back to the start. After the write it
    // stands at the end of the new text, where SetEndOfFile cuts off what remains of a longer old
    // one.
    if (!::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN) || !WriteAll(file.get(), text) ||
        !::SetEndOfFile(file.get()) || !::FlushFileBuffers(file.get())) {
        return LastError();
    }
    return {};
}

}  // namespace

SettingsFileContent ReadSettingsFile(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = Utf8Path(path);
    const auto status = std::filesystem::status(file, error);
    // Comes before the error test, because a missing file may set the error as well.
    if (status.type() == std::filesystem::file_type::not_found) {
        return {SettingsFileContent::State::Missing, {}, {}};
    }
    if (error) {
        return {SettingsFileContent::State::Unreadable, {}, error};
    }
    if (status.type() != std::filesystem::file_type::regular) {
        const auto refusal = status.type() == std::filesystem::file_type::directory ? std::errc::is_a_directory
                                                                                     : std::errc::invalid_argument;
        return {SettingsFileContent::State::NotAFile, {}, std::make_error_code(refusal)};
    }
    // Sharing for writing lets the read succeed while another program holds the file open to
    // write.
    const Handle opened = Opened(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (opened == nullptr) {
        return {SettingsFileContent::State::Unreadable, {}, LastError()};
    }
    std::string text;
    std::string piece(65536, '\0');
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(opened.get(), piece.data(), static_cast<DWORD>(piece.size()), &got, nullptr)) {
            return {SettingsFileContent::State::Unreadable, {}, LastError()};
        }
        // A successful read of zero bytes marks the end of the file.
        if (got == 0) {
            return {SettingsFileContent::State::Read, std::move(text), {}};
        }
        text.append(piece, 0, got);
    }
}

std::error_code ReplaceSettingsFile(const std::string& path, const std::string& text) {
    const std::filesystem::path target = SettingsWriteTarget(path);
    const std::string head = TemporaryHead(Utf8Of(target.filename()), kLongestName);
    std::random_device random;
    std::filesystem::path temporary;
    Handle file;
    for (int attempt = 0; attempt < 16 && file == nullptr; ++attempt) {
        // With "settings.ini" and the random number 42 the name is ".settings.ini.0000002a". It
        // lies in the target's folder, so the later move is a rename within one volume.
        temporary = target.parent_path() / Utf8Path(TemporaryName(head, random()));
        file = Opened(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_HIDDEN, nullptr));
        // Only a name already taken is worth another try; any other error, such as a denied
        // folder, would meet the next name too.
        if (file == nullptr && ::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (file == nullptr) {
        // A folder that is not ours to write may still hold a settings file that we may write.
        return WriteInPlace(target, text);
    }
    // The order matters: the text is flushed before it takes the target's name, and the file is
    // closed before the move, since its share mode 0 would block the rename. Calling release()
    // leaves no handle for the destructor to close twice.
    const bool written = WriteAll(file.get(), text) && ::FlushFileBuffers(file.get()) &&
                         ::CloseHandle(file.release()) &&
                         ::MoveFileExW(temporary.c_str(), target.c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!written) {
        // The error is saved first because the cleanup calls can overwrite it. The handle is then
        // closed, as the temporary file cannot be deleted while it is open.
        const std::error_code error = LastError();
        file.reset();
        ::DeleteFileW(temporary.c_str());
        return error;
    }
    // The hidden state came with the temporary file.
    ::SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);
    return {};
}

void RemoveLeftoverSettingsFiles(const std::string& path) {
    const std::filesystem::path target = SettingsWriteTarget(path);
    const std::string head = TemporaryHead(Utf8Of(target.filename()), kLongestName);
    // A bare file name has an empty parent path, so the current folder is named explicitly.
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    RemoveStaleFiles(Utf8Of(folder), [&head](std::string_view name) { return IsTemporaryOf(name, head); });
}

}  // namespace velmora
