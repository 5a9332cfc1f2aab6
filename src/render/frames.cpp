#include "render/frames.h"

#include <algorithm>

#include "canvas/memory_frame_buffer.h"

namespace {

// The smallest rectangle holding every pixel that differs, top-left origin;
// one pixel when nothing changed (a frame still has to show for its time).
Rect changedBetween(const std::vector<Rgb8>& before, const std::vector<Rgb8>& now, int width, int height) {
    if (before.size() != now.size()) return {0, 0, width, height};
    int left = width, right = -1, bottom = height, top = -1;  // rows counted from the bottom here
    for (int y = 0; y < height; ++y) {
        const Rgb8* a = before.data() + static_cast<size_t>(y) * width;
        const Rgb8* b = now.data() + static_cast<size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            if (a[x] == b[x]) continue;
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
        }
    }
    if (right < 0) return {0, 0, 1, 1};
    return {left, height - 1 - top, right - left + 1, top - bottom + 1};
}

bool write(FrameMaker& m, int milliseconds) {
    const MemoryFrameBuffer& fb = memoryFrameBuffer;
    const Frame frame{m.pending, fb.width, fb.height, m.pendingRect, milliseconds};
    return m.format == AnimationFormat::GIF ? addGifFrame(m.gif, frame, m.error)
                                            : addWebpFrame(m.webp, frame, m.error);
}

}  // namespace

void takeFrame(FrameMaker& m) {
    if (!m.error.empty()) return;
    const MemoryFrameBuffer& fb = memoryFrameBuffer;
    if (m.havePending && !write(m, m.pace.frameMilliseconds)) return;
    m.pendingRect = changedBetween(m.shown, fb.pixels, fb.width, fb.height);
    m.pending = fb.pixels;
    m.shown = fb.pixels;
    m.havePending = true;
}

void notePlot(FrameMaker& m) {
    if (++m.plots % m.pace.plotsPerFrame == 0) takeFrame(m);
}

bool finishFrames(FrameMaker& m) {
    if (m.plots % m.pace.plotsPerFrame != 0) takeFrame(m);
    // A replay that plots nothing still makes an animation, not a still
    // picture: its blank start, then the same canvas held.
    if (m.plots == 0) takeFrame(m);
    if (m.error.empty() && m.havePending) write(m, m.pace.frameMilliseconds + m.pace.holdMilliseconds);
    return m.error.empty();
}
