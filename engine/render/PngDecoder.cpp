#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/render/PictureDecoders.h"
#include "engine/render/Surface.h"

namespace engine {
namespace {

// Where libpng reads from, and what it said when it gave up.
struct PngInput {
    std::span<const uint8_t> bytes;
    std::size_t at = 0;
    std::string error;
};

void readBytes(png_structp png, png_bytep out, png_size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    if (length > input->bytes.size() - input->at) {
        // A cut-off file ends the decode instead of being read past its end.
        png_error(png, "the picture ends early");
    }
    std::memcpy(out, input->bytes.data() + input->at, length);
    input->at += length;
}

void keepError(png_structp png, png_const_charp message) {
    static_cast<PngInput*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Every kind of PNG as 8-bit B, G, R, A.
void requestBgra(png_structp png, png_infop info) {
    const png_byte colour = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    }
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// The whole decode under one jump point: libpng leaves here through longjmp on any error, so
// everything it may skip is owned by the caller, reached through references.
bool decodeInto(PngReader& reader, PngInput& input, uint64_t maxPixels, uint32_t maxSide, SurfacePtr& picture,
                std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(reader.png))) {
        return false;
    }
    png_set_read_fn(reader.png, &input, readBytes);
    png_read_info(reader.png, reader.info);
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    input.error = sizeRefusal(width, height, maxPixels, maxSide);
    if (!input.error.empty()) {
        return false;
    }
    requestBgra(reader.png, reader.info);
    picture = createDecodeTarget(width, height);
    if (!picture || png_get_rowbytes(reader.png, reader.info) != static_cast<png_size_t>(width) * 4) {
        input.error = "cannot hold the picture";
        return false;
    }
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = static_cast<png_bytep>(picture->pixels) + static_cast<std::ptrdiff_t>(y) * picture->pitch;
    }
    png_read_image(reader.png, rows.data());
    png_read_end(reader.png, nullptr);
    return true;
}

}  // namespace

SurfacePtr decodePng(std::span<const uint8_t> bytes, uint64_t maxPixels, uint32_t maxSide, std::string& error) {
    PngInput input;
    input.bytes = bytes;
    PngReader reader;
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, keepError, ignoreWarning);
    reader.info = reader.png ? png_create_info_struct(reader.png) : nullptr;
    if (!reader.info) {
        error = "cannot start the PNG decoder";
        return nullptr;
    }
    SurfacePtr picture;
    std::vector<png_bytep> rows;
    if (!decodeInto(reader, input, maxPixels, maxSide, picture, rows)) {
        error = "PNG: " + input.error;
        return nullptr;
    }
    return picture;
}

}  // namespace engine
