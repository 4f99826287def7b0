#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "capture/capture_bitmap.h"
#include "capture/jpeg_file.h"

namespace velmora {
namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// A full-HD capture of a photo: smooth gradients with fine grain, so that the
// encoder finds little to drop.
CaptureBitmap PhotoLikeCapture(ColourDepth depth)
{
    std::vector<uint32_t> words(static_cast<size_t>(kWidth) * kHeight);
    uint32_t grain = 12345;
    for (int32_t y = 0; y < kHeight; ++y) {
        for (int32_t x = 0; x < kWidth; ++x) {
            grain = grain * 1664525u + 1013904223u;
            const auto channel = [&](double wave, int shift) {
                const double noise = static_cast<double>((grain >> shift) & 0x1F) - 16.0;
                return static_cast<uint32_t>(std::clamp(128.0 + 110.0 * wave + noise, 0.0, 255.0));
            };
            const uint32_t red = channel(std::sin(x / 151.0 + y / 97.0), 8);
            const uint32_t green = channel(std::sin(x / 83.0 - y / 211.0 + 1.0), 16);
            const uint32_t blue = channel(std::cos((x + y) / 127.0), 24);
            words[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = red << 16 | green << 8 | blue;
        }
    }
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(depth);
    bitmap.SetWidth(kWidth);
    bitmap.SetHeight(kHeight);
    bitmap.CopyFromScreen(ScreenImage{reinterpret_cast<const uint8_t*>(words.data()), kWidth, kHeight, kWidth * 4});
    return bitmap;
}

ColourDepth DepthOf(int64_t bits)
{
    switch (bits) {
    case 16:
        return ColourDepth::Bits16;
    case 8:
        return ColourDepth::Bits8;
    case 4:
        return ColourDepth::Bits4;
    default:
        return ColourDepth::Bits24;
    }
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

void BM_SaveJpegFile(benchmark::State& state)
{
    const CaptureBitmap capture = PhotoLikeCapture(ColourDepth::Bits24);
    const std::string path = (std::filesystem::temp_directory_path() / ("velmora-bench-" + std::to_string(::getpid()) + ".JPG")).string();
    for (auto _ : state) {
        SaveJpegFile(capture, path);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveJpegFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
