/*
 * Opens the file, sizes a buffer from the handle and fills it piece by piece until it is full or
 * the file ends.
 */
#include "capture/whole_file.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "platform/win32/wide_text.h"

namespace velmora {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { ::CloseHandle(handle); }
};

}  // namespace

std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    // Sharing for writing lets a file open that another program still holds open for writing.
    const HANDLE opened = ::CreateFileW(WideText(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    // Wrapped only after the check above: INVALID_HANDLE_VALUE is not null, so the pointer would
    // close it.
    const std::unique_ptr<void, HandleCloser> file(opened);
    LARGE_INTEGER size{};
    if (::GetFileType(opened) != FILE_TYPE_DISK || !::GetFileSizeEx(opened, &size)) {
        return std::nullopt;
    }
    std::vector<uint8_t> content(static_cast<size_t>(size.QuadPart));
    size_t filled = 0;
    while (filled < content.size()) {
        // ReadFile counts in 32 bits, so a 3 GiB file takes at least three reads.
        const auto piece = static_cast<DWORD>(std::min<size_t>(content.size() - filled, 1u << 30));
        DWORD got = 0;
        if (!::ReadFile(opened, content.data() + filled, piece, &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            content.resize(filled);  // the file shrank meanwhile
            break;
        }
        filled += got;
    }
    return content;
}

}  // namespace velmora
