#include <cstdint>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "bench/photo_frame.h"
#include "capture/capture_bitmap.h"
#include "capture/jpeg_file.h"

namespace velmora {
namespace {

using bench::DepthOf;
constexpr int32_t kWidth = bench::kFrameWidth;
constexpr int32_t kHeight = bench::kFrameHeight;

CaptureBitmap PhotoLikeCapture(ColourDepth depth)
{
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(depth);
    bitmap.SetWidth(kWidth);
    bitmap.SetHeight(kHeight);
    bitmap.CopyFromScreen(bench::PhotoLikeImage());
    return bitmap;
}

void BM_EncodeJpeg(benchmark::State& state)
{
    const CaptureBitmap capture = PhotoLikeCapture(DepthOf(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state) {
        const EncodedJpeg jpeg = EncodeJpeg(capture);
        bytes = jpeg.Bytes().size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["jpeg_bytes"] = static_cast<double>(bytes);
    state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_EncodeJpeg)->Arg(24)->Arg(16)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

// The whole file of a capture saved again and again by one writer.
template <class Pixels>
void SaveJpegFiles(benchmark::State& state, const Pixels& pixels)
{
    const std::string path = (std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()) + ".JPG")).string();
    JpegWriter writer;
    for (auto _ : state) {
        FileStream file(path);
        writer.Save(pixels, file);
        // Captures never replace a file: the name is made free again, untimed.
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
}

void BM_SaveJpegFile(benchmark::State& state)
{
    SaveJpegFiles(state, PhotoLikeCapture(ColourDepth::Bits24));
}
BENCHMARK(BM_SaveJpegFile)->Unit(benchmark::kMillisecond);

// A 24-bit capture saved from the screen's rows as they lie, without a bitmap.
void BM_SaveJpegFileFromScreen(benchmark::State& state)
{
    SaveJpegFiles(state, bench::PhotoLikeImage());
}
BENCHMARK(BM_SaveJpegFileFromScreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
