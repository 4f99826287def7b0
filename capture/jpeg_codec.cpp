#include "capture/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace velmora {

namespace {

// The library's error manager, with the error exit jumping back into the frame
// that started the call instead of ending the program.
struct JumpingErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf exit;
};

void JumpOut(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JumpingErrorManager*>(info->err)->exit, 1);
}

void IgnoreMessage(j_common_ptr) {}

void IgnoreWarning(j_common_ptr, int) {}

jpeg_error_mgr* Install(JumpingErrorManager& errors)
{
    jpeg_error_mgr* base = jpeg_std_error(&errors.base);
    base->error_exit = JumpOut;
    base->output_message = IgnoreMessage;
    base->emit_message = IgnoreWarning;
    return base;
}

J_COLOR_SPACE ColourSpace(JpegRowLayout layout)
{
    switch (layout) {
    case JpegRowLayout::Bgr:
        return JCS_EXT_BGR;
    case JpegRowLayout::Bgrx:
        return JCS_EXT_BGRX;
    case JpegRowLayout::Rgb:
        break;
    }
    return JCS_RGB;
}

void Destroy(jpeg_compress_struct& info)
{
    jpeg_destroy_compress(&info);
}

void Destroy(jpeg_decompress_struct& info)
{
    jpeg_destroy_decompress(&info);
}

// Runs `work` on the library's object in a frame that the error exit jumps
// back to, and destroys the object after it either way: 0, or the message code
// of the error that stopped the work.
template <class Info, class Work>
int RunGuarded(Info& info, Work&& work) noexcept
{
    JumpingErrorManager errors{};
    info.err = Install(errors);
    if (setjmp(errors.exit) != 0) {
        Destroy(info);
        return errors.base.msg_code;
    }
    work(info);
    Destroy(info);
    return 0;
}

// The work, guarded as above, on a decompressor that has read the data's header.
template <class Work>
int RunDecompressor(const uint8_t* data, size_t size, Work&& work) noexcept
{
    jpeg_decompress_struct info{};
    return RunGuarded(info, [&](jpeg_decompress_struct& decompressor) {
        jpeg_create_decompress(&decompressor);
        jpeg_mem_src(&decompressor, data, static_cast<unsigned long>(size));
        jpeg_read_header(&decompressor, TRUE);
        work(decompressor);
    });
}

}  // namespace

int CompressJpeg(const JpegCompressJob& job, JpegMemoryOutput& output) noexcept
{
    jpeg_compress_struct info{};
    return RunGuarded(info, [&](jpeg_compress_struct& compressor) {
        jpeg_create_compress(&compressor);
        jpeg_mem_dest(&compressor, &output.buffer, &output.size);
        compressor.image_width = static_cast<JDIMENSION>(job.width);
        compressor.image_height = static_cast<JDIMENSION>(job.height);
        compressor.input_components = job.layout == JpegRowLayout::Bgrx ? 4 : 3;
        compressor.in_color_space = ColourSpace(job.layout);
        jpeg_set_defaults(&compressor);
        compressor.dct_method = JDCT_FLOAT;
        jpeg_set_quality(&compressor, 90, TRUE);
        jpeg_start_compress(&compressor, TRUE);
        while (compressor.next_scanline < compressor.image_height) {
            // The library only reads the rows it is given.
            JSAMPROW row = const_cast<JSAMPROW>(
                job.row(job.source, static_cast<int32_t>(compressor.next_scanline), job.rowBuffer));
            jpeg_write_scanlines(&compressor, &row, 1);
        }
        jpeg_finish_compress(&compressor);
    });
}

int ReadJpegHeaderFields(const uint8_t* data, size_t size, JpegHeaderFields& header) noexcept
{
    return RunDecompressor(data, size, [&](jpeg_decompress_struct& info) {
        header.width = static_cast<int32_t>(info.image_width);
        header.height = static_cast<int32_t>(info.image_height);
    });
}

int DecompressJpeg(const uint8_t* data, size_t size, const JpegPixelSink& sink) noexcept
{
    return RunDecompressor(data, size, [&](jpeg_decompress_struct& info) {
        info.out_color_space = JCS_RGB;
        info.dct_method = JDCT_FLOAT;
        info.do_block_smoothing = TRUE;
        jpeg_start_decompress(&info);
        size_t bytesPerLine = 0;
        uint8_t* pixels = sink.prepare(sink.target, static_cast<int32_t>(info.output_width),
            static_cast<int32_t>(info.output_height), bytesPerLine);
        if (pixels == nullptr) {
            ERREXIT1(&info, JERR_OUT_OF_MEMORY, 0);
        }
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels + info.output_scanline * bytesPerLine;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    });
}

}  // namespace velmora
