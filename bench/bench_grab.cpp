#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/photo_frame.h"
#include "capture/capture_bitmap.h"
#include "platform/platform_error.h"
#include "platform/x11/x11_platform.h"

namespace velmora {
namespace {

constexpr int32_t kWidth = bench::kFrameWidth;
constexpr int32_t kHeight = bench::kFrameHeight;
constexpr ScreenRect kFrame{0, 0, kWidth, kHeight};
constexpr size_t kFrameBytes = static_cast<size_t>(kWidth) * kHeight * 4;
// The grabs are timed by the clock, not by this process's CPU time: the X
// server does most of the work.

// The grabber on $DISPLAY, or why there is none.
std::optional<std::string> OpenGrabber(std::unique_ptr<X11Platform>& platform, bool useSharedMemory)
{
    if (std::getenv("DISPLAY") == nullptr) {
        return "DISPLAY is not set: run on an X display of at least 1920x1080 (tests/xbench/xbench.sh start DIR)";
    }
    try {
        platform = X11Platform::Open({.displayName = {}, .useSharedMemory = useSharedMemory});
    } catch (const PlatformError& error) {
        return error.what();
    }
    ScreenGrabber& grabber = platform->Grabber();
    const std::optional<ScreenRect> screen = grabber.GetWindowRect(grabber.GetDesktopWindow());
    if (!screen || screen->Width() < kWidth || screen->Height() < kHeight) {
        return "the display is smaller than 1920x1080";
    }
    return std::nullopt;
}

void BM_GrabRoot(benchmark::State& state)
{
    std::unique_ptr<X11Platform> platform;
    if (const std::optional<std::string> problem = OpenGrabber(platform, state.range(0) != 0)) {
        state.SkipWithError(problem->c_str());
        return;
    }
    ScreenGrabber& grabber = platform->Grabber();
    const WindowHandle desktop = grabber.GetDesktopWindow();
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(ColourDepth::Bits24);
    bitmap.SetWidth(kWidth);
    bitmap.SetHeight(kHeight);
    for (auto _ : state) {
        const std::optional<ScreenImage> image = grabber.GrabScreenArea(desktop, kFrame);
        if (!image) {
            state.SkipWithError("the screen could not be read");
            return;
        }
        bitmap.CopyFromScreen(*image);
        benchmark::DoNotOptimize(bitmap.Pixels().data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_GrabRoot)->ArgName("shm")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The read alone, without the reduction into the bitmap.
void BM_GrabScreenArea(benchmark::State& state)
{
    std::unique_ptr<X11Platform> platform;
    if (const std::optional<std::string> problem = OpenGrabber(platform, state.range(0) != 0)) {
        state.SkipWithError(problem->c_str());
        return;
    }
    ScreenGrabber& grabber = platform->Grabber();
    const WindowHandle desktop = grabber.GetDesktopWindow();
    for (auto _ : state) {
        const std::optional<ScreenImage> image = grabber.GrabScreenArea(desktop, kFrame);
        benchmark::DoNotOptimize(image);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_GrabScreenArea)->ArgName("shm")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFrame(benchmark::State& state)
{
    const std::vector<uint8_t> source(kFrameBytes, 0x5A);
    std::vector<uint8_t> destination(kFrameBytes);
    for (auto _ : state) {
        std::memcpy(destination.data(), source.data(), kFrameBytes);
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_CopyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace velmora
