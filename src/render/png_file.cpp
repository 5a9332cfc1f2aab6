/*
 * Writes RGB pixels as PNG through libpng's simplified API, and tells from a path's extension
 * whether a PNG may go there. The two writers differ in row order: writePng takes the shared
 * memory frame buffer, bottom row first, while writePngRows takes the caller's rows, top first.
 * Neither closes the stream.
 */
#include "render/png_file.h"

#include <png.h>
#include <cstring>

#include "canvas/memory_frame_buffer.h"
#include "render/animation.h"

namespace {

const char* const OTHER_IMAGE_TYPES[] = {".jpg", ".jpeg", ".gif", ".webp", ".bmp", ".tif", ".tiff", ".ppm",
                                         ".pgm", ".pbm", ".pnm", ".svg", ".ico", ".avif", ".heic", ".jxl",
                                         ".tga", ".xpm", ".xwd", ".pcx", ".apng", ".exr", ".hdr"};

}  // namespace

bool pngName(const std::string& path, std::string& why) {
    const std::string extension = lowerExtension(path);
    for (const char* other : OTHER_IMAGE_TYPES) {
        // Only listed extensions are refused: "a.jpg" fails with "jpg" in the message, while
        // "a.png", "a" or an unlisted ending passes.
        if (extension != other) continue;
        why = "cannot write " + extension.substr(1) + " images: -o writes PNG (a name ending in .png, or with no "
              "extension)";
        return false;
    }
    return true;
}

bool writePng(std::FILE* out) {
    const MemoryFrameBuffer& fb = memoryFrameBuffer;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(fb.width);
    image.height = static_cast<png_uint_32>(fb.height);
    image.format = PNG_FORMAT_RGB;
    // The frame buffer holds the bottom row first: a negative stride says so.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    const int ok = png_image_write_to_stdio(&image, out, 0, fb.pixels.data(), stride, nullptr);
    png_image_free(&image);
    // Flushing here brings out errors that buffering would hide until later, such as a full disk.
    return ok != 0 && std::fflush(out) == 0 && !std::ferror(out);
}

bool writePngRows(std::FILE* out, int width, int height, const unsigned char* rgb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A stride of 0 tells libpng the rows are packed without padding, so rgb must hold width *
    // height * 3 bytes.
    const int ok = png_image_write_to_stdio(&image, out, 0, rgb, 0, nullptr);
    png_image_free(&image);
    return ok != 0 && std::fflush(out) == 0 && !std::ferror(out);
}
