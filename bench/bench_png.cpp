// The PNG file of a capture of a desktop picture, beside zlib's level 6 through
// libpng with its adaptive filters (what grim and ImageMagick write). The
// targets are for one core: run with `taskset -c 0`.
#include <csetjmp>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include "bench/desktop_picture.h"
#include "bench/photo_frame.h"
#include "capture/png_file.h"

namespace velmora {
namespace {

// Passes a pointer to the picture's own pixels, so the picture must outlive the result. The stride
// comes from bytesPerLine because a QImage row can be longer than its pixels.
ScreenImage ScreenOf(const QImage& picture)
{
    return ScreenImage{picture.constBits(), picture.width(), picture.height(),
                       static_cast<int32_t>(picture.bytesPerLine())};
}

// The write callback for libpng: the io pointer is the vector that Zlib6Png registers, and each
// piece of output goes on its end.
void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    auto& out = *static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out.insert(out.end(), data, data + length);
}

// The picture as zlib's level 6 and libpng's default filters make it.
std::vector<uint8_t> Zlib6Png(const QImage& picture)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    // setjmp returns 0 when first called; an error inside libpng jumps back here with another
    // value and takes the same branch as a failed creation. The null test comes first because
    // png_jmpbuf needs a valid png.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed");
    }
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width()), static_cast<png_uint_32>(picture.height()), 8,
        PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row at three bytes a pixel, 5,760 bytes for a width of 1920, refilled for every row.
    std::vector<uint8_t> rgb(static_cast<size_t>(picture.width()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        const auto* words = reinterpret_cast<const uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            // Red lies in bits 16 to 23 of the word, green in 8 to 15 and blue in 0 to 7, while
            // the PNG row wants the bytes in the order red, green, blue: 0xFF336699 becomes 33,
            // 66, 99 and the top byte is dropped.
            rgb[3 * static_cast<size_t>(x)] = static_cast<uint8_t>(words[x] >> 16);
            rgb[3 * static_cast<size_t>(x) + 1] = static_cast<uint8_t>(words[x] >> 8);
            rgb[3 * static_cast<size_t>(x) + 2] = static_cast<uint8_t>(words[x]);
        }
        png_write_row(png, rgb.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The process id in the name keeps two runs at the same time from writing to one file.
std::filesystem::path BenchPath()
{
    return std::filesystem::temp_directory_path() / ("velmora_bench_" + std::to_string(::getpid()) + ".PNG");
}

// Arguments: width, height, bits per pixel.
void BM_SavePngFromScreen(benchmark::State& state)
{
    const QImage picture = bench::DesktopPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const ScreenImage screen = ScreenOf(picture);
    const ColourDepth depth = bench::DepthOf(state.range(2));
    const std::filesystem::path path = BenchPath();
    // Made once, outside the loop, so that constructing it is not part of the time.
    PngWriter writer;
    for (auto _ : state) {
        FileStream file(path.string());
        writer.Write(file, screen, depth);
        // Captures never replace a file: the name is made free again, untimed.
        state.PauseTiming();
        // Overwritten in each round, so the last file's size is what gets reported.
        state.counters["png_bytes"] = static_cast<double>(std::filesystem::file_size(path));
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    // The reference is written as 8-bit RGB, so only a 24-bit file holds the same pixels to
    // compare with. A ratio below 1 means that PngWriter's file is the smaller: 900,000 bytes
    // against 1,000,000 gives 0.9.
    if (depth == ColourDepth::Bits24) {
        const auto zlib6 = static_cast<double>(Zlib6Png(picture).size());
        state.counters["zlib6_bytes"] = zlib6;
        state.counters["bytes_vs_zlib6"] = state.counters["png_bytes"] / zlib6;
    }
    // Items are pixels, 2,073,600 a round at 1920 by 1080, which makes the rates of different
    // sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
}
BENCHMARK(BM_SavePngFromScreen)
    ->ArgNames({"width", "height", "bits"})
    ->Args({1920, 1080, 24})
    ->Args({3840, 2160, 24})
    ->Args({1920, 1080, 16})
    ->Args({1920, 1080, 8})
    ->Args({1920, 1080, 4})
    ->Unit(benchmark::kMillisecond);

// zlib's level 6 through libpng, in memory, for the side by side.
void BM_PngZlib6Reference(benchmark::State& state)
{
    // Drawn before the loop, so the time covers the conversion to RGB rows and the encoding, with
    // no file written.
    const QImage picture = bench::DesktopPicture(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = Zlib6Png(picture).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["png_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PngZlib6Reference)
    ->ArgNames({"width", "height"})
    ->Args({1920, 1080})
    ->Args({3840, 2160})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmora
