#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace velmora {

class FilePlacement;

// The paths a new file may take, in the order to try them: each call gives
// the next, nullopt once there is none. All lie in the folder of the first.
using PathCandidates = std::function<std::optional<std::string>()>;

// A capture's new file. It is written without a name in the folder of its
// path (where the file system cannot do that, under a hidden temporary name
// there), and Commit gives it the first of its paths that nothing holds, at
// once and complete; it never takes the place of another file or link. A
// write that fails, or a kill, leaves nothing at any of the paths.
class FileStream {
public:
    // The file for exactly this path.
    explicit FileStream(const std::string& path);
    // The file for the first free one of the paths. Throws PlatformError
    // "ファイル %s を作成できません" with the first path as given when the
    // folder takes no new file.
    explicit FileStream(PathCandidates paths);
    // Without Commit, removes what was written.
    ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    // Throws PlatformError "ストリームへの書き込みエラー" when the file does not
    // take every byte.
    void Write(std::span<const uint8_t> bytes);
    // Closes the file (a write error that only shows then throws as Write
    // does) and gives it the first path that is free; returns that path.
    // Throws as the constructor does with a path that is refused, or with
    // the first path when each one is taken.
    std::string Commit();

private:
    PathCandidates paths_;
    std::string firstPath_;
    std::unique_ptr<FilePlacement> placement_;
};

// Removes the leftovers of captures that a kill cut short, hidden temporary
// files (see FileStream) old enough that no running capture writes them.
void RemoveLeftoverCaptureFiles(const std::string& folder);

}  // namespace velmora
