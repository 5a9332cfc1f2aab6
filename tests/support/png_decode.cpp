/*
 * Reads the PNG from memory through libpng's simplified API, which converts its pixels to 8-bit
 * RGB.
 */
#include "png_decode.h"

#include <png.h>

#include <cstring>

std::vector<Rgb8> decodePng(const std::string& bytes, int& width, int& height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
    image.format = PNG_FORMAT_RGB;
    width = static_cast<int>(image.width), height = static_cast<int>(image.height);
    std::vector<Rgb8> pixels(static_cast<size_t>(width) * height);
    // A negative stride makes libpng store the rows bottom up, so the image's last row comes first
    // in pixels.
    const png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) return {};
    return pixels;
}
