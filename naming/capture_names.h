#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// The names captures take in one save folder, by number: the head, the number
// padded to the digit pattern, ".", the extension.
class CaptureNames {
public:
    CaptureNames(std::string saveFolder, std::string head, std::string pattern, std::string extension);

    // The bare name, as the next-name field shows it.
    std::string Name(int32_t number) const;
    // The name joined to the save folder.
    std::string Path(int32_t number) const;

    // The first number at or after `from` whose name nothing in the folder
    // holds (no file, folder or link of any kind); nullopt when every number
    // from there to the largest counter is held. `from` itself when the
    // folder cannot be read: the save then says why.
    std::optional<int32_t> FirstFree(int32_t from) const;
    // The same from the number after `number`; nullopt after the largest.
    std::optional<int32_t> FirstFreeAfter(int32_t number) const;

private:
    std::string saveFolder_;
    std::string head_;
    std::string pattern_;
    std::string extension_;
};

}  // namespace velmora
