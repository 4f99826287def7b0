/*
 * Times the program's settings access in a file that consists almost wholly of other sections.
 * Each benchmark builds its own LargeSettingsFile in a new temporary folder, removed again when
 * the benchmark returns. A SettingsStore is opened afresh within every round, so the cost of
 * opening counts, and the throughput is given against the size of the whole file.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "settings/settings_store.h"

namespace velmora {
namespace {

// A settings file of about 10 MB: a user's own sections (kept notes, other
// programs' values) ahead of the program's two.
class LargeSettingsFile {
public:
    LargeSettingsFile()
    {
        // mkdtemp replaces the six X's in place with a unique ending, so the string must be
        // writable and must end with them.
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        folder_ = pattern;
        std::ofstream file(Path(), std::ios::binary);
        for (int section = 0; section < 2000; ++section) {
            file << "[Kept" << section << "]\n";
            for (int value = 0; value < 100; ++value) {
                file << "Value" << value << "=" << std::string(40, 'v') << "\n";
            }
        }
        // Written last, so a search from the top passes all the kept sections first. Only four
        // keys are given, so most of the seventeen values that the read benchmark asks for have no
        // entry.
        file << "[Startup]\nLeft=20\nTop=20\n\n[Setting]\nSaveFolder=/home/me/shots/\nFileHeader=capt_\n";
    }
    ~LargeSettingsFile() { std::filesystem::remove_all(folder_); }

    std::string Path() const { return (folder_ / "Velmora.ini").string(); }

private:
    std::filesystem::path folder_;
};

// The start's two read batches: the hotkeys, then the main window's eleven values.
void BM_StartReadsLargeSettings(benchmark::State& state)
{
    const LargeSettingsFile file;
    for (auto _ : state) {
        {
            // The inner block ends this store's life before the second one opens, so each batch
            // pays for its own opening.
            const SettingsStore store(file.Path());
            for (const IntegerSetting* setting : {&settings::KeyFullScreen, &settings::KeyActiveWindow,
                                                  &settings::KeyMouseWindow, &settings::ModFullScreen,
                                                  &settings::ModActiveWindow, &settings::ModMouseWindow}) {
                benchmark::DoNotOptimize(store.Read(*setting));
            }
        }
        const SettingsStore store(file.Path());
        for (const IntegerSetting* setting : {&settings::Left, &settings::Top, &settings::FileSerNum,
                                              &settings::FileType, &settings::PixelFormat}) {
            benchmark::DoNotOptimize(store.Read(*setting));
        }
        for (const FlagSetting* setting :
             {&settings::CopyClip, &settings::AfterPreview, &settings::AfterOpen, &settings::AfterNotify}) {
            benchmark::DoNotOptimize(store.Read(*setting));
        }
        benchmark::DoNotOptimize(store.Read(settings::SaveFolder));
        benchmark::DoNotOptimize(store.Read(settings::FileHeader));
    }
    // Counts the file once a round, although two stores are opened on it.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file.Path())));
}

// The close's one write batch of eleven values, synced to the disk.
void BM_CloseWritesLargeSettings(benchmark::State& state)
{
    const LargeSettingsFile file;
    int32_t left = 0;
    for (auto _ : state) {
        SettingsStore store(file.Path());
        // The rising number gives each round a value the file does not yet hold; the other ten
        // stay the same from round to round.
        store.Write(settings::Left, ++left);
        store.Write(settings::Top, 20);
        store.Write(settings::SaveFolder, "/home/me/shots/");
        store.Write(settings::FileHeader, "capt_");
        store.Write(settings::FileSerNum, 3);
        store.Write(settings::FileType, 0);
        store.Write(settings::CopyClip, false);
        store.Write(settings::AfterPreview, true);
        store.Write(settings::AfterOpen, false);
        store.Write(settings::AfterNotify, false);
        store.Write(settings::PixelFormat, 0);
        // Called inside the loop so that finishing the batch is timed with the writes.
        store.Close();
    }
    // The size is taken after the last round, so it includes the values written.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(file.Path())));
}

BENCHMARK(BM_StartReadsLargeSettings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CloseWritesLargeSettings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
