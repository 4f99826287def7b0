#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace velmora {

// A capture's file. It is written under a name of its own beside the path and
// put in the path's place only by Commit, so that a write that fails (a full
// disk) leaves no part of it behind and whatever file had the name untouched.
// A name that stands for something other than a regular file (a device, a
// link to no file yet) is written in place instead; a link to a file has that
// file replaced.
class FileStream {
public:
    // Throws PlatformError "ファイル %s を作成できません" with the path as passed,
    // also when an existing file of that name is not writable.
    explicit FileStream(const std::string& path);
    // Without Commit, removes what was written.
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Throws PlatformError "ストリームへの書き込みエラー" when the file does not
    // take every byte.
    void Write(std::span<const uint8_t> bytes);
    // Closes the file (a write error that only shows then throws as Write
    // does) and puts it in the path's place (throws as the constructor does
    // when that is refused).
    void Commit();

private:
    void RemoveTemporary() noexcept;

    std::string path_;
    // The file the temporary one replaces (the path, or the file a link at
    // the path names); both empty when writing in place.
    std::string target_;
    std::string temporary_;
    int descriptor_ = -1;
};

}  // namespace velmora
