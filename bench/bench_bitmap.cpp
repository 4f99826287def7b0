#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "capture/capture_bitmap.h"
#include "platform/screen_image.h"

namespace velmora {
namespace {

constexpr int32_t kWidth = 1920;
constexpr int32_t kHeight = 1080;

// A full-HD screen as a photo would fill it: smooth colour gradients with fine
// grain on top, so that neighbouring pixels rarely share a colour.
const std::vector<uint32_t>& PhotoLikeFrame()
{
    static const std::vector<uint32_t> frame = [] {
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
                words[static_cast<size_t>(y) * kWidth + x] = red << 16 | green << 8 | blue;
            }
        }
        return words;
    }();
    return frame;
}

ScreenImage PhotoLikeImage()
{
    return ScreenImage{reinterpret_cast<const uint8_t*>(PhotoLikeFrame().data()), kWidth, kHeight, kWidth * 4};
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
    for (auto _ : state) {
        bitmap.SaveToFile(path.string());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteBmp)->ArgName("bits")->Arg(24)->Arg(16)->Arg(8)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
