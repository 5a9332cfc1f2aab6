// Animated lossless WebP through libwebp's muxer: each frame is the rectangle
// that changed, encoded on its own and laid over the frames before it.
#include <webp/encode.h>
#include <webp/mux.h>

#include <cerrno>
#include <cstring>

#include "render/animation.h"

// Carries an animation from beginWebp through the addWebpFrame calls to endWebp, which frees it.
// out is borrowed: it is written at the end and left open.
struct WebpWriter {
    WebPMux* mux = nullptr;
    std::FILE* out = nullptr;
    int width = 0, height = 0;
    bool loop = true;
    std::vector<std::uint8_t> rows;  // the rectangle, top row first
};

WebpWriter* beginWebp(std::FILE* out, int width, int height, bool loop, std::string& error) {
    if (width > WEBP_MAX_DIMENSION || height > WEBP_MAX_DIMENSION) {
        error = "WebP holds at most " + std::to_string(WEBP_MAX_DIMENSION) + " pixels a side, the window is " +
                std::to_string(width) + "x" + std::to_string(height) + ": write .gif instead";
        return nullptr;
    }
    auto* webp = new WebpWriter;
    webp->mux = WebPMuxNew();
    if (!webp->mux) {
        error = "cannot start a WebP animation";
        delete webp;
        return nullptr;
    }
    webp->out = out;
    webp->width = width, webp->height = height;
    webp->loop = loop;
    return webp;
}

bool addWebpFrame(WebpWriter* webp, const Frame& frame, std::string& error) {
    // Frames sit at even offsets only: widen the rectangle to the left and up.
    Rect r = frame.changed;
    // The width must grow before left moves, while left % 2 still tells the oddness. Left 5, width
    // 10 becomes left 4, width 11: the right edge stays at 15.
    r.width += r.left % 2, r.left -= r.left % 2;
    r.height += r.top % 2, r.top -= r.top % 2;
    webp->rows.resize(static_cast<size_t>(r.width) * r.height * 3);
    // frame.pixels has its bottom row first, so rows are picked from the far end: in a frame 100
    // high, top 2 and row 0 read stored row 97.
    for (int row = 0; row < r.height; ++row)
        std::memcpy(webp->rows.data() + static_cast<size_t>(row) * r.width * 3,
                    frame.pixels.data() + static_cast<size_t>(frame.height - 1 - (r.top + row)) * frame.width + r.left,
                    static_cast<size_t>(r.width) * 3);
    std::uint8_t* encoded = nullptr;
    const size_t size = WebPEncodeLosslessRGB(webp->rows.data(), r.width, r.height, r.width * 3, &encoded);
    WebPMuxFrameInfo info;
    std::memset(&info, 0, sizeof info);
    info.bitstream.bytes = encoded;
    info.bitstream.size = size;
    info.x_offset = r.left;
    info.y_offset = r.top;
    info.duration = frame.milliseconds;
    info.id = WEBP_CHUNK_ANMF;
    // Earlier frames stay on the canvas and this rectangle replaces what lies under it, which is
    // why the changed part is enough.
    info.dispose_method = WEBP_MUX_DISPOSE_NONE;
    info.blend_method = WEBP_MUX_NO_BLEND;
    // A size of 0 means encoding failed. The final 1 makes the muxer copy the bytes, so encoded
    // can be freed straight away.
    const bool ok = size > 0 && WebPMuxPushFrame(webp->mux, &info, 1) == WEBP_MUX_OK;
    WebPFree(encoded);
    if (!ok) error = "cannot encode a WebP frame";
    return ok;
}

bool endWebp(WebpWriter* webp, std::string& error) {
    WebPMuxAnimParams params;
    params.bgcolor = 0xFFFFFFFF;
    // In WebP a loop count of 0 repeats without end; 1 plays once.
    params.loop_count = webp->loop ? 0 : 1;
    WebPData data;
    WebPDataInit(&data);
    bool ok = WebPMuxSetAnimationParams(webp->mux, &params) == WEBP_MUX_OK &&
              WebPMuxSetCanvasSize(webp->mux, webp->width, webp->height) == WEBP_MUX_OK &&
              WebPMuxAssemble(webp->mux, &data) == WEBP_MUX_OK;
    if (!ok) error = "cannot assemble the WebP animation";
    errno = 0;
    // The file is written in one go here, so a failure before this point leaves out untouched.
    if (ok && std::fwrite(data.bytes, 1, data.size, webp->out) != data.size) {
        ok = false;
        error = std::strerror(errno ? errno : EIO);
    }
    WebPDataClear(&data);
    // Released on success and failure alike, so the writer must not be used after this call.
    WebPMuxDelete(webp->mux);
    delete webp;
    return ok;
}
