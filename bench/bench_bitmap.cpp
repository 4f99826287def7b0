#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/photo_frame.h"
#include "capture/bmp_file.h"
#include "capture/capture_bitmap.h"
#include "platform/screen_image.h"

namespace velmora {
namespace {

using bench::DepthOf;
using bench::PhotoLikeImage;
constexpr int32_t kWidth = bench::kFrameWidth;
constexpr int32_t kHeight = bench::kFrameHeight;

CaptureBitmap ReducedFrame(int64_t bits)
{
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(DepthOf(bits));
    bitmap.SetWidth(kWidth);
    bitmap.SetHeight(kHeight);
    bitmap.CopyFromScreen(PhotoLikeImage());  // also builds the colour lookup, once
    return bitmap;
}

// The copy into the capture bitmap: screen pixels to the bitmap's depth in one pass.
void BM_ReduceFrame(benchmark::State& state)
{
    CaptureBitmap bitmap = ReducedFrame(state.range(0));
    const ScreenImage image = PhotoLikeImage();
    for (auto _ : state) {
        bitmap.CopyFromScreen(image);
        benchmark::DoNotOptimize(bitmap.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_ReduceFrame)->ArgName("bits")->Arg(24)->Arg(16)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

void BM_WriteBmp(benchmark::State& state)
{
    const CaptureBitmap bitmap = ReducedFrame(state.range(0));
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid()) + ".BMP");
    const auto fileSize = static_cast<int64_t>(BmpHeaders(bitmap).size() + bitmap.Pixels().size());
    for (auto _ : state) {
        bitmap.SaveToFile(path.string());
        // Captures never replace a file: the name is made free again, untimed.
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
}
BENCHMARK(BM_WriteBmp)->ArgName("bits")->Arg(24)->Arg(16)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

// The same file written from the screen's rows, reduced a few at a time: what
// a capture does when nothing else needs the bitmap.
void BM_WriteBmpFromScreen(benchmark::State& state)
{
    const ColourDepth depth = DepthOf(state.range(0));
    // Gives the file's size, and builds the colour lookup outside the timing.
    const CaptureBitmap bitmap = ReducedFrame(state.range(0));
    const ScreenImage image = PhotoLikeImage();
    const std::filesystem::path path
        = std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid()) + ".BMP");
    const auto fileSize = static_cast<int64_t>(BmpHeaders(bitmap).size() + bitmap.Pixels().size());
    BmpWriter writer;
    for (auto _ : state) {
        FileStream file(path.string());
        writer.Write(file, image, depth);
        // Captures never replace a file: the name is made free again, untimed.
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * fileSize);
}
BENCHMARK(BM_WriteBmpFromScreen)->ArgName("bits")->Arg(24)->Arg(16)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
