// DecodeJpeg: libjpeg decompression from memory into RGB rows. The error manager jumps back out
// of libjpeg on every fatal error and on every warning about corrupt or missing data (a cut
// file, a bad code), so a damaged picture is refused instead of being shown half grey, and the
// process never ends in libjpeg. Warnings about metadata only (an unknown Adobe transform or
// JFIF revision, a bad ICC marker, unusual scan parameters) leave the picture intact.
#include "PictureReader.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace oltaric {
namespace {

struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf back;
};

[[noreturn]] void OnError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
}

void OnMessage(j_common_ptr info, int level) {
    if (level >= 0) // trace messages
        return;
    switch (info->err->msg_code) {
    case JWRN_ADOBE_XFORM:
    case JWRN_JFIF_MAJOR:
    case JWRN_BOGUS_ICC:
    case JWRN_NOT_SEQUENTIAL:
        return;
    default: // the picture data are corrupt or missing
        std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->back, 1);
    }
}

void Silent(j_common_ptr) {}

// Kept free of objects with destructors: the error path leaves by longjmp.
bool Run(jpeg_decompress_struct& d, std::span<const std::uint8_t> bytes, RgbPicture& out) {
    jpeg_mem_src(&d, bytes.data(), static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&d, TRUE) != JPEG_HEADER_OK)
        return false;
    if (!PictureReader::SizeAllowed(d.image_width, d.image_height))
        return false;
    d.out_color_space = JCS_RGB;
    if (!jpeg_start_decompress(&d))
        return false;
    if (d.output_components != 3 || d.output_width != d.image_width || d.output_height != d.image_height)
        return false;
    out.width = int(d.output_width);
    out.height = int(d.output_height);
    out.rgb.resize(std::size_t(out.width) * 3 * std::size_t(out.height));
    std::size_t stride = std::size_t(out.width) * 3;
    while (d.output_scanline < d.output_height) {
        JSAMPROW row = out.rgb.data() + stride * d.output_scanline;
        if (jpeg_read_scanlines(&d, &row, 1) != 1)
            return false;
    }
    return jpeg_finish_decompress(&d) == TRUE;
}

} // namespace

bool DecodeJpeg(std::span<const std::uint8_t> bytes, RgbPicture& out) {
    if (bytes.empty())
        return false;
    jpeg_decompress_struct d{};
    ErrorManager err{};
    d.err = jpeg_std_error(&err.base);
    err.base.error_exit = OnError;
    err.base.emit_message = OnMessage;
    err.base.output_message = Silent;
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&d);
        out = RgbPicture{};
        return false;
    }
    jpeg_create_decompress(&d);
    bool ok = Run(d, bytes, out);
    jpeg_destroy_decompress(&d);
    if (!ok)
        out = RgbPicture{};
    return ok;
}

} // namespace oltaric
