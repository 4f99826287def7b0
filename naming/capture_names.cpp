#include "naming/capture_names.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "naming/folder_entries.h"
#include "naming/next_file_name.h"

namespace velmora {
namespace {

constexpr int32_t kLargestNumber = std::numeric_limits<int32_t>::max();

// The number a name of the rule carries: the head, the digits as the pattern
// writes them (at least its width, no leading zero beyond it), the tail (".",
// the extension); nothing for a name that is not one of the rule's.
std::optional<int32_t> NumberIn(std::string_view name, std::string_view head, size_t width, std::string_view tail)
{
    if (name.size() <= head.size() + tail.size() || !name.starts_with(head) || !name.ends_with(tail)) {
        return std::nullopt;
    }
    const std::string_view digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    if (digits.size() < width || (digits.size() > width && digits.front() == '0')) {
        return std::nullopt;
    }
    int64_t number = 0;
    for (const char digit : digits) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        number = number * 10 + (digit - '0');
        if (number > kLargestNumber) {
            return std::nullopt;
        }
    }
    return static_cast<int32_t>(number);
}

// The numbers at or after `from` that names in the folder carry, in no order;
// as many as could be read.
std::vector<int32_t> NumbersListed(const FolderEntries& folder, std::string_view head, size_t width,
                                   std::string_view tail, int32_t from)
{
    std::vector<int32_t> numbers;
    for (const std::string& name : folder.Names()) {
        if (const std::optional<int32_t> number = NumberIn(name, head, width, tail); number && *number >= from) {
            numbers.push_back(*number);
        }
    }
    return numbers;
}

}  // namespace

CaptureNames::CaptureNames(std::string saveFolder, std::string head, std::string pattern, std::string extension)
    : saveFolder_(std::move(saveFolder)),
      head_(std::move(head)),
      pattern_(std::move(pattern)),
      extension_(std::move(extension))
{
}

std::string CaptureNames::Name(int32_t number) const
{
    return BuildNextFileName(head_, pattern_, number, extension_);
}

std::string CaptureNames::Path(int32_t number) const
{
    return JoinFolder(saveFolder_, Name(number));
}

std::optional<int32_t> CaptureNames::FirstFree(int32_t from) const
{
    // A head may reach into a folder of its own ("old/capt_"): the names'
    // folder is the save folder joined to the head up to its last "/".
    const size_t split = head_.rfind('/') + 1;  // 0 without one
    const std::string leafHead = head_.substr(split);
    const std::unique_ptr<FolderEntries> folder = OpenFolderEntries(JoinFolder(saveFolder_, head_.substr(0, split)));
    if (folder == nullptr) {
        return from;
    }
    const auto held = [&](int32_t number) {
        return folder->Holds(BuildNextFileName(leafHead, pattern_, number, extension_));
    };
    if (!held(from)) {
        return from;
    }
    // Taken: one listing tells which of the numbers after it are taken too.
    // The first of them that none holds lies within as many as were listed.
    int64_t candidate = int64_t{from} + 1;
    const std::vector<int32_t> taken = NumbersListed(*folder, leafHead, pattern_.size(), "." + extension_,
                                                     static_cast<int32_t>(std::min<int64_t>(candidate, kLargestNumber)));
    std::vector<bool> listed(taken.size() + 1);
    for (const int32_t number : taken) {
        if (const auto offset = static_cast<size_t>(number - candidate); offset < listed.size()) {
            listed[offset] = true;
        }
    }
    candidate += std::find(listed.begin(), listed.end(), false) - listed.begin();
    // Each one confirmed: a file system that ignores case holds names the
    // listing spells otherwise.
    for (; candidate <= kLargestNumber; ++candidate) {
        if (!held(static_cast<int32_t>(candidate))) {
            return static_cast<int32_t>(candidate);
        }
    }
    return std::nullopt;
}

std::optional<int32_t> CaptureNames::FirstFreeAfter(int32_t number) const
{
    if (number == kLargestNumber) {
        return std::nullopt;
    }
    return FirstFree(number + 1);
}

}  // namespace velmora
