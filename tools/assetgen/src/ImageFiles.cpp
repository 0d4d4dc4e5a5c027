/*
 * Encodes a canvas to PNG or JPEG bytes held in memory. Cairo hands the PNG over in pieces through
 * a callback, while libjpeg is fed one row of RGB at a time and fills a buffer that is copied out
 * at the end. Failures in either encoder surface as exceptions.
 */
#include "ImageFiles.h"

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace assetgen {

namespace {

// The closure is the output vector, and cairo calls this once for each piece, in order.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

struct CompressDeleter {
    void operator()(jpeg_compress_struct* c) const { jpeg_destroy_compress(c); }
};

// Owns the output memory that jpeg_mem_dest allocates with malloc, which is why free releases it.
struct MemoryBuffer {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    ~MemoryBuffer() { std::free(data); }
};

// An error_exit handler may not return to libjpeg, and the default one ends the process; this one
// throws with libjpeg's own message.
[[noreturn]] void failJpeg(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Canvas& picture) {
    std::vector<std::uint8_t> out;
    if (cairo_surface_write_to_png_stream(picture.surface(), appendBytes, &out) !=
        CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("PNG encoding failed");
    }
    return out;
}

std::vector<std::uint8_t> encodeJpeg(const Canvas& picture, int quality) {
    const std::vector<std::uint8_t> rgb = picture.opaqueRgb();
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler must be in place before the compressor is created, since creation itself
    // can report errors.
    info.err = jpeg_std_error(&errors);
    errors.error_exit = failJpeg;
    jpeg_create_compress(&info);
    const std::unique_ptr<jpeg_compress_struct, CompressDeleter> guard(&info);
    MemoryBuffer buffer;
    jpeg_mem_dest(&info, &buffer.data, &buffer.size);
    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Defaults depend on the input colour space, so that is set before, and the quality after, or
    // it would be overwritten.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    // Rows are packed without padding: a width of 10 gives 30 bytes, so row 2 starts at byte 60.
    const size_t stride = static_cast<size_t>(picture.width()) * 3;
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(rgb.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    // Finishing flushes the last bytes and settles the buffer's size, so the copy has to come
    // after it.
    jpeg_finish_compress(&info);
    return {buffer.data, buffer.data + buffer.size};
}

}  // namespace assetgen
