/*
 * Measures how long a whole frame takes to come from a live X display: read and reduced into a
 * 24-bit bitmap, read alone, and, as a yardstick, an equal number of bytes copied within memory.
 * Both grabs open their own screen through OpenBenchScreen before timing starts, and run once with
 * shared memory asked for and once without. An unsuitable display or a PlatformError marks the
 * benchmark as skipped, with the reason, and the others still run.
 */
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
#include "platform/atspi/atspi_control_locator.h"
#include "platform/platform_error.h"
#include "platform/x11/x11_connection.h"
#include "platform/x11/x11_screen_capture.h"

namespace velmora {
namespace {

constexpr int32_t kWidth = bench::kFrameWidth;
constexpr int32_t kHeight = bench::kFrameHeight;
constexpr ScreenRect kFrame{0, 0, kWidth, kHeight};
// Four bytes for each pixel: 1920 by 1080 gives 8,294,400. The cast on the first factor makes the
// whole product size_t.
constexpr size_t kFrameBytes = static_cast<size_t>(kWidth) * kHeight * 4;
// The grabs are timed by the clock, not by this process's CPU time: the X
// server does most of the work.

// The screen of $DISPLAY, or why there is none.
struct BenchScreen {
    // Members are destroyed in reverse order, so the capture, which is built from the connection
    // and the locator, goes before both.
    std::unique_ptr<X11Connection> connection;
    // Never asked: the grabs are of the whole screen.
    AtspiControlLocator controls{std::chrono::milliseconds(100)};
    std::unique_ptr<X11ScreenCapture> capture;
};

// An empty result means success; otherwise the text is the reason, ready for SkipWithError. A
// PlatformError thrown while opening is turned into such a text too.
std::optional<std::string> OpenBenchScreen(BenchScreen& screen, bool useSharedMemory)
{
    if (std::getenv("DISPLAY") == nullptr) {
        return "DISPLAY is not set: run on an X display of at least 1920x1080 (tests/xbench/xbench.sh start DIR)";
    }
    try {
        screen.connection = X11Connection::Open({});
        screen.capture = std::make_unique<X11ScreenCapture>(*screen.connection, useSharedMemory, screen.controls);
        const ScreenRect area = screen.capture->ScreenArea();
        // A larger screen will do, as kFrame covers just its top left corner; on a smaller one the
        // frame would reach past the edge.
        if (area.Width() < kWidth || area.Height() < kHeight) {
            return "the display is smaller than 1920x1080";
        }
    } catch (const PlatformError& error) {
        return error.what();
    }
    return std::nullopt;
}

void BM_GrabRoot(benchmark::State& state)
{
    BenchScreen opened;
    if (const std::optional<std::string> problem = OpenBenchScreen(opened, state.range(0) != 0)) {
        state.SkipWithError(problem->c_str());
        return;
    }
    X11ScreenCapture& screen = *opened.capture;
    CaptureBitmap bitmap;
    bitmap.SetPixelFormat(ColourDepth::Bits24);
    bitmap.SetWidth(kWidth);
    bitmap.SetHeight(kHeight);
    try {
        for (auto _ : state) {
            // Times the read and the reduction together; BM_GrabArea's time for the same argument
            // shows how much of it is the read.
            bitmap.CopyFromScreen(screen.ReadArea(kFrame));
            benchmark::DoNotOptimize(bitmap.Pixels().data());
            benchmark::ClobberMemory();
        }
    } catch (const PlatformError& error) {
        state.SkipWithError(error.what());
        return;
    }
    // Counts the frame at four bytes a pixel, not the bitmap's 24 bits, so that the rates of all
    // three benchmarks here can be compared.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_GrabRoot)->ArgName("shm")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The read alone, without the reduction into the bitmap.
void BM_GrabArea(benchmark::State& state)
{
    BenchScreen opened;
    if (const std::optional<std::string> problem = OpenBenchScreen(opened, state.range(0) != 0)) {
        state.SkipWithError(problem->c_str());
        return;
    }
    X11ScreenCapture& screen = *opened.capture;
    try {
        for (auto _ : state) {
            const ScreenImage image = screen.ReadArea(kFrame);
            benchmark::DoNotOptimize(image);
            benchmark::ClobberMemory();
        }
    } catch (const PlatformError& error) {
        state.SkipWithError(error.what());
        return;
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_GrabArea)->ArgName("shm")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyFrame(benchmark::State& state)
{
    // Both buffers are filled before the loop, so the first touch of their memory is not timed.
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
