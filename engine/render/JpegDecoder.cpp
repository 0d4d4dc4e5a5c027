#include <cstddef>
#include <cstdio>
// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include <csetjmp>

#include "engine/render/PictureDecoders.h"
#include "engine/render/Surface.h"

namespace engine {
namespace {

// libjpeg's error manager, with the way back to the jump point and the text of the error.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    std::string error;
};

[[noreturn]] void leaveOnError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    char text[JMSG_LENGTH_MAX] = {};
    (*info->err->format_message)(info, text);
    errors->error = text;
    std::longjmp(errors->back, 1);
}

// Warnings (a cut-off file, extraneous bytes) are the decoder's own business.
void ignoreMessage(j_common_ptr) {}

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors errors;
    ~JpegReader() { jpeg_destroy_decompress(&info); }
};

// The whole decode under one jump point: libjpeg leaves here through longjmp on any error, so
// everything it may skip is owned by the caller, reached through references.
bool decodeInto(JpegReader& reader, std::span<const uint8_t> bytes, uint64_t maxPixels, uint32_t maxSide,
                SurfacePtr& picture) {
    jpeg_decompress_struct& info = reader.info;
    if (setjmp(reader.errors.back)) {
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    reader.errors.error = sizeRefusal(info.image_width, info.image_height, maxPixels, maxSide);
    if (!reader.errors.error.empty()) {
        return false;
    }
    // Progressive pictures keep coefficients for the whole picture; nothing more than that.
    info.mem->max_memory_to_use = static_cast<long>(maxPixels * 16 + (1 << 20));
    info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&info);
    picture = createDecodeTarget(info.output_width, info.output_height);
    if (!picture) {
        reader.errors.error = "cannot hold the picture";
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row =
            static_cast<JSAMPROW>(picture->pixels) + static_cast<std::ptrdiff_t>(info.output_scanline) * picture->pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

SurfacePtr decodeJpeg(std::span<const uint8_t> bytes, uint64_t maxPixels, uint32_t maxSide, std::string& error) {
    JpegReader reader;
    reader.info.err = jpeg_std_error(&reader.errors.manager);
    reader.errors.manager.error_exit = leaveOnError;
    reader.errors.manager.output_message = ignoreMessage;
    SurfacePtr picture;
    if (!decodeInto(reader, bytes, maxPixels, maxSide, picture)) {
        error = "JPEG: " + reader.errors.error;
        return nullptr;
    }
    return picture;
}

}  // namespace engine
