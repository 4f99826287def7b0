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

}  // namespace

int CompressJpeg(const JpegCompressJob& job, JpegMemoryOutput& output) noexcept
{
    jpeg_compress_struct info{};
    JumpingErrorManager errors{};
    info.err = Install(errors);
    if (setjmp(errors.exit) != 0) {
        jpeg_destroy_compress(&info);
        return errors.base.msg_code;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &output.buffer, &output.size);
    info.image_width = static_cast<JDIMENSION>(job.width);
    info.image_height = static_cast<JDIMENSION>(job.height);
    info.input_components = job.layout == JpegRowLayout::Bgrx ? 4 : 3;
    info.in_color_space = ColourSpace(job.layout);
    jpeg_set_defaults(&info);
    info.dct_method = JDCT_FLOAT;
    jpeg_set_quality(&info, 90, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // The library only reads the rows it is given.
        JSAMPROW row = const_cast<JSAMPROW>(job.row(job.source, static_cast<int32_t>(info.next_scanline), job.rowBuffer));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 0;
}

int ReadJpegHeaderFields(const uint8_t* data, size_t size, JpegHeaderFields& header) noexcept
{
    jpeg_decompress_struct info{};
    JumpingErrorManager errors{};
    info.err = Install(errors);
    if (setjmp(errors.exit) != 0) {
        jpeg_destroy_decompress(&info);
        return errors.base.msg_code;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    header.width = static_cast<int32_t>(info.image_width);
    header.height = static_cast<int32_t>(info.image_height);
    jpeg_destroy_decompress(&info);
    return 0;
}

int DecompressJpeg(const uint8_t* data, size_t size, const JpegPixelSink& sink) noexcept
{
    jpeg_decompress_struct info{};
    JumpingErrorManager errors{};
    info.err = Install(errors);
    if (setjmp(errors.exit) != 0) {
        jpeg_destroy_decompress(&info);
        return errors.base.msg_code;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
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
    jpeg_destroy_decompress(&info);
    return 0;
}

}  // namespace velmora
