// Animated GIF through giflib: each frame is the rectangle that changed, with
// a colour table of its own, drawn over the frames before it.
#include <gif_lib.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <map>

#include "render/animation.h"

// Lives from beginGif to endGif and is giflib's UserData, which is how writeBytes finds the
// stream. The stream itself stays the caller's to close.
struct GifWriter {
    GifFileType* file = nullptr;
    std::FILE* out = nullptr;
    bool writeFailed = false;
};

namespace {

// A short count tells giflib that the write failed; writeFailed stays set from then on, so that
// endGif still sees it.
int writeBytes(GifFileType* file, const GifByteType* bytes, int length) {
    auto* gif = static_cast<GifWriter*>(file->UserData);
    const size_t written = std::fwrite(bytes, 1, static_cast<size_t>(length), gif->out);
    if (written != static_cast<size_t>(length)) gif->writeFailed = true;
    return static_cast<int>(written);
}

// Prefers the system's reason to giflib's code when the stream failed. Returns false so that a
// caller can return the call itself.
bool failed(GifWriter* gif, int code, std::string& error) {
    error = gif->writeFailed ? std::strerror(errno ? errno : EIO) : GifErrorString(code);
    return false;
}

// One number per colour, eight bits a channel: 255, 128, 0 becomes 0xFF8000. putImage takes it
// apart again to fill the colour table.
unsigned key(Rgb8 c) { return static_cast<unsigned>(c.r) << 16 | static_cast<unsigned>(c.g) << 8 | c.b; }

}  // namespace

GifWriter* beginGif(std::FILE* out, int width, int height, bool loop, std::string& error) {
    auto* gif = new GifWriter;
    gif->out = out;
    int code = 0;
    gif->file = EGifOpen(gif, writeBytes, &code);
    bool ok = gif->file != nullptr;
    if (ok) {
        // Extension blocks, which carry the looping and the delays, belong to GIF89a, so the
        // version is set before the screen descriptor goes out.
        EGifSetGifVersion(gif->file, true);
        ok = EGifPutScreenDesc(gif->file, width, height, 8, 0, nullptr) == GIF_OK;
    }
    if (ok && loop) {
        // Sub-block number 1, then the repeat count in two bytes, low byte first; a count of 0
        // repeats without end.
        const GifByteType loopForever[] = {1, 0, 0};
        ok = EGifPutExtensionLeader(gif->file, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
             EGifPutExtensionBlock(gif->file, 11, "NETSCAPE2.0") == GIF_OK &&
             EGifPutExtensionBlock(gif->file, 3, loopForever) == GIF_OK &&
             EGifPutExtensionTrailer(gif->file) == GIF_OK;
    }
    if (!ok) {
        // The error is read first, because EGifCloseFile frees the structure that holds it.
        failed(gif, gif->file ? gif->file->Error : code, error);
        if (gif->file) EGifCloseFile(gif->file, &code);
        delete gif;
        return nullptr;
    }
    return gif;
}

namespace {

// One image of the rectangle r, shown for centiseconds (GIF holds 16 bits).
bool putImage(GifWriter* gif, const Frame& frame, Rect r, int centiseconds, std::string& error) {
    // The rows of the rectangle, top first, as indices into its colour table.
    std::map<unsigned, int> colours;
    std::vector<GifPixelType> indices(static_cast<size_t>(r.width) * r.height);
    for (int row = 0; row < r.height; ++row) {
        // The rectangle counts rows from the top, the pixels from the bottom: in an image 100 high
        // with r.top 10, row 0 is pixel row 89.
        const Rgb8* line = frame.pixels.data() + static_cast<size_t>(frame.height - 1 - (r.top + row)) * frame.width;
        for (int column = 0; column < r.width; ++column) {
            // A new colour gets the number of colours seen before it, a known one keeps its index:
            // A, B, A gives 0, 1, 0.
            const auto found = colours.emplace(key(line[r.left + column]), static_cast<int>(colours.size()));
            // Checked before the index is stored, which has to fit in one byte.
            if (colours.size() > 256) {
                error = "a frame needs more than 256 colours, more than GIF holds; write .webp instead";
                return false;
            }
            indices[static_cast<size_t>(row) * r.width + column] = static_cast<GifPixelType>(found.first->second);
        }
    }
    // GIF colour tables hold a power of two of entries, two at least: 5 colours take a table of 8.
    int size = 2;
    while (size < static_cast<int>(colours.size())) size *= 2;
    ColorMapObject* table = GifMakeMapObject(size, nullptr);
    for (const auto& [rgb, index] : colours)
        table->Colors[index] = {static_cast<GifByteType>(rgb >> 16), static_cast<GifByteType>(rgb >> 8 & 0xFF),
                                static_cast<GifByteType>(rgb & 0xFF)};
    // The image must stay on screen afterwards, since the next frame brings only the rectangle
    // that changed.
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, centiseconds, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    bool ok = EGifPutExtension(gif->file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_OK &&
              EGifPutImageDesc(gif->file, r.left, r.top, r.width, r.height, false, table) == GIF_OK;
    for (int row = 0; ok && row < r.height; ++row)
        ok = EGifPutLine(gif->file, indices.data() + static_cast<size_t>(row) * r.width, r.width) == GIF_OK;
    GifFreeMapObject(table);
    return ok || failed(gif, gif->file->Error, error);
}

}  // namespace

bool addGifFrame(GifWriter* gif, const Frame& frame, std::string& error) {
    constexpr int LONGEST = 65535;  // centiseconds one image can show
    // Whole centiseconds: 700000 ms is 70000, shown as 65535 and then 4465 more.
    int centiseconds = frame.milliseconds / 10;
    if (!putImage(gif, frame, frame.changed, std::min(centiseconds, LONGEST), error)) return false;
    // A longer showing goes on as images of one unchanged pixel.
    for (centiseconds -= LONGEST; centiseconds > 0; centiseconds -= LONGEST)
        if (!putImage(gif, frame, Rect{0, 0, 1, 1}, std::min(centiseconds, LONGEST), error)) return false;
    return true;
}

bool endGif(GifWriter* gif, std::string& error) {
    int code = 0;
    // Closing still writes the file's trailer through writeBytes, so writeFailed is looked at
    // after it. The writer is deleted on failure too and must not be used again.
    const bool ok = EGifCloseFile(gif->file, &code) == GIF_OK && !gif->writeFailed;
    if (!ok) failed(gif, code, error);
    delete gif;
    return ok;
}
