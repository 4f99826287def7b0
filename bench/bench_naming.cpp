#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "naming/capture_names.h"

namespace velmora {
namespace {

constexpr int32_t kFiles = 10000;

// A folder of 10,000 files: earlier captures capt_001.BMP to capt_10000.BMP,
// or as many files of other names.
class FolderOfFiles {
public:
    explicit FolderOfFiles(bool earlierCaptures)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        const CaptureNames names(folder_.string(), earlierCaptures ? "capt_" : "other_", "000", "BMP");
        for (int32_t number = 1; number <= kFiles; ++number) {
            const int file = ::open(names.Path(number).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (file < 0) {
                std::abort();
            }
            ::close(file);
        }
    }
    ~FolderOfFiles() { std::filesystem::remove_all(folder_); }
    FolderOfFiles(const FolderOfFiles&) = delete;
    FolderOfFiles& operator=(const FolderOfFiles&) = delete;

    std::string Path() const { return folder_.string(); }

private:
    std::filesystem::path folder_;
};

// The next name at start or after a reset: from 1, past 10,000 earlier
// captures (argument 1), or free at once among 10,000 other files (0).
void BM_FirstFreeName(benchmark::State& state)
{
    const bool earlierCaptures = state.range(0) == 1;
    const FolderOfFiles folder(earlierCaptures);
    const CaptureNames names(folder.Path(), "capt_", "000", "BMP");
    for (auto _ : state) {
        const std::optional<int32_t> free = names.FirstFree(1);
        if (free != (earlierCaptures ? kFiles + 1 : 1)) {
            state.SkipWithError("not the first free name");
            break;
        }
        benchmark::DoNotOptimize(free);
    }
}
BENCHMARK(BM_FirstFreeName)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmora
