#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// A file created for writing a capture: an existing file of that name is
// emptied and reused, so the file ends up exactly as long as what is written.
class FileStream {
public:
    // Throws PlatformError "ファイル %s を作成できません" with the path as passed.
    explicit FileStream(const std::string& path);
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Throws PlatformError "ストリームへの書き込みエラー" when the file does not
    // take every byte; what was written so far stays.
    void Write(std::span<const uint8_t> bytes);
    // Closes the file; a write error that only shows at closing throws as Write does.
    void Close();

private:
    int descriptor_ = -1;
};

}  // namespace velmora
