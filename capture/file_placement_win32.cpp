#include "capture/file_placement.h"

#include <windows.h>

#include <algorithm>
#include <random>
#include <utility>

#include "platform/win32/wide_text.h"

namespace velmora {

namespace {

// Windows has no unnamed files: the file is written under a temporary name
// in its folder (the leading "." keeps it out of the captures' names) and
// moved to its name by a move that never replaces.
class HandlePlacement : public FilePlacement {
public:
    HandlePlacement(std::string folder, std::string temporary, HANDLE file)
        : folder_(std::move(folder)), temporary_(std::move(temporary)), file_(file)
    {
    }
    ~HandlePlacement() override
    {
        Close();
        if (!temporary_.empty()) {
            ::DeleteFileW(PathOf(temporary_).c_str());
        }
    }
    HandlePlacement(const HandlePlacement&) = delete;
    HandlePlacement& operator=(const HandlePlacement&) = delete;

    bool Write(std::span<const uint8_t> bytes) override
    {
        while (!bytes.empty()) {
            const DWORD piece = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file_, bytes.data(), piece, &written, nullptr) || written == 0) {
                return false;
            }
            bytes = bytes.subspan(written);
        }
        return true;
    }

    Outcome PlaceAt(const std::string& name) override
    {
        if (!Close()) {
            return Outcome::WriteFailed;
        }
        if (::MoveFileExW(PathOf(temporary_).c_str(), PathOf(name).c_str(), MOVEFILE_WRITE_THROUGH)) {
            temporary_.clear();
            return Outcome::Placed;
        }
        const DWORD error = ::GetLastError();
        return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Outcome::Taken : Outcome::Refused;
    }

private:
    std::wstring PathOf(const std::string& name) const { return WideText(folder_ == "." ? name : folder_ + name); }

    // False when the close reports a write that failed.
    bool Close()
    {
        if (file_ == INVALID_HANDLE_VALUE) {
            return true;
        }
        return ::CloseHandle(std::exchange(file_, INVALID_HANDLE_VALUE)) != 0;
    }

    std::string folder_;
    // Empty once the file has its name.
    std::string temporary_;
    // Closed once the file is to be named.
    HANDLE file_;
};

}  // namespace

std::unique_ptr<FilePlacement> OpenFilePlacement(const std::string& folder)
{
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const unsigned long long bits = static_cast<unsigned long long>(random()) << 32 | random();
        std::string temporary = CaptureTemporaryName(bits);
        const std::wstring path = WideText(folder == "." ? temporary : folder + temporary);
        const HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            return std::make_unique<HandlePlacement>(folder, std::move(temporary), file);
        }
        if (const DWORD error = ::GetLastError(); error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
            return nullptr;
        }
    }
    return nullptr;
}

}  // namespace velmora
