/*
 * Writes a capture under no visible name and names it only once its bytes are written.
 * Construction takes the first candidate path and opens a placement in that path's folder, Write
 * feeds the placement, and Commit offers it one name after another until one is free. Failures
 * surface as PlatformError. The temporary names used on the way have one fixed form, which the
 * clean-up of leftovers recognises.
 */
#include "capture/file_stream.h"

#include <cstdio>
#include <string_view>
#include <utility>

#include "capture/file_placement.h"
#include "platform/platform_error.h"
#include "platform/stale_files.h"

namespace velmora {

namespace {

// Must keep its "%s": CannotCreate searches for it, and replace would throw std::out_of_range
// without it.
const char kCannotCreate[] = "ファイル %s を作成できません";
const char kWriteError[] = "ストリームへの書き込みエラー";
// The hidden temporary name: the head, 16 hexadecimal digits, the tail.
constexpr std::string_view kTemporaryHead = ".velmora-";
constexpr std::string_view kTemporaryTail = ".tmp";
constexpr size_t kTemporaryDigits = 16;

PlatformError CannotCreate(const std::string& path)
{
    std::string message = kCannotCreate;
    message.replace(message.find("%s"), 2, path);
    return PlatformError(message);
}

// Uses up one candidate. With none to give, the path is empty and its folder becomes ".".
std::string FirstOf(const PathCandidates& paths)
{
    return paths().value_or(std::string());
}

// The folder of a path, up to and with its last "/"; "." for a bare name.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path)
{
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name.
    return path.substr(path.rfind('/') + 1);
}

}  // namespace

std::string CaptureTemporaryName(unsigned long long bits)
{
    char name[40];
    // Zero padding keeps the length fixed at 9 + 16 + 4 = 29, as IsCaptureTemporary expects: 255
    // gives fourteen zeros, then "ff".
    std::snprintf(name, sizeof name, "%.*s%016llx%.*s", static_cast<int>(kTemporaryHead.size()), kTemporaryHead.data(),
                  bits, static_cast<int>(kTemporaryTail.size()), kTemporaryTail.data());
    return name;
}

bool IsCaptureTemporary(std::string_view name)
{
    if (name.size() != kTemporaryHead.size() + kTemporaryDigits + kTemporaryTail.size()
        || !name.starts_with(kTemporaryHead) || !name.ends_with(kTemporaryTail)) {
        return false;
    }
    const std::string_view digits = name.substr(kTemporaryHead.size(), kTemporaryDigits);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

FileStream::FileStream(const std::string& path)
    : FileStream([path, given = false]() mutable -> std::optional<std::string> {
          // Yields the path once, so a taken name ends Commit with an exception.
          if (std::exchange(given, true)) {
              return std::nullopt;
          }
          return path;
      })
{
}

// Each initialiser reads the member before it, so the class must declare paths_, firstPath_ and
// placement_ in this order.
FileStream::FileStream(PathCandidates paths)
    : paths_(std::move(paths)), firstPath_(FirstOf(paths_)), placement_(OpenFilePlacement(FolderOf(firstPath_)))
{
    if (placement_ == nullptr) {
        throw CannotCreate(firstPath_);
    }
}

FileStream::~FileStream() = default;

void FileStream::Write(std::span<const uint8_t> bytes)
{
    if (!placement_->Write(bytes)) {
        throw PlatformError(kWriteError);
    }
}

std::string FileStream::Commit()
{
    // The constructor already drew firstPath_ from paths_, so the loop starts there. Only the name
    // part of later candidates counts: the file stays in the first one's folder.
    for (std::optional<std::string> path = firstPath_; path; path = paths_()) {
        switch (placement_->PlaceAt(NameOf(*path))) {
        case FilePlacement::Outcome::Placed:
            return *path;
        case FilePlacement::Outcome::Taken:
            // Leaves the switch only; the loop then asks for the next candidate.
            break;
        case FilePlacement::Outcome::Refused:
            throw CannotCreate(*path);
        case FilePlacement::Outcome::WriteFailed:
            throw PlatformError(kWriteError);
        }
    }
    throw CannotCreate(firstPath_);
}

void RemoveLeftoverCaptureFiles(const std::string& folder)
{
    RemoveStaleFiles(folder, IsCaptureTemporary);
}

}  // namespace velmora
