#include "render/png_file.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "canvas/memory_frame_buffer.h"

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
    return ok != 0 && std::fflush(out) == 0 && !std::ferror(out);
}

bool writePngFile(const std::string& path, std::string& error) {
    std::string temporary = path + ".XXXXXX";
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        error = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; give it the mode a new file gets here.
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
    std::FILE* out = fdopen(descriptor, "wb");
    errno = 0;
    bool ok = out && writePng(out);
    if (out ? std::fclose(out) != 0 : close(descriptor) != 0) ok = false;
    if (!ok) error = errno ? std::strerror(errno) : "cannot write the image";
    if (ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ok = false;
    }
    if (!ok) std::remove(temporary.c_str());
    return ok;
}
