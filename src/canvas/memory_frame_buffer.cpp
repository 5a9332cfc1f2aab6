// The pixel grid on an in-memory frame buffer that behaves like the window:
// blocks clipped at its edges, 8 bits per channel, white read back outside.
#include "canvas/memory_frame_buffer.h"

#include <algorithm>

#include "app/program_state.h"
#include "canvas/pixel_grid.h"

MemoryFrameBuffer memoryFrameBuffer;

static MemoryFrameBuffer& fb = memoryFrameBuffer;

Rgb8 screenPixel(int sx, int sy) { return fb.pixels[static_cast<size_t>(sy) * fb.width + sx]; }

static long long samplePoint(int gridCoordinate) {
    const long long size = programState.pixelSize;
    return gridCoordinate * size + size / 2;
}

static bool insideWindow(long long sx, long long sy) {
    return sx >= 0 && sy >= 0 && sx < fb.width && sy < fb.height;
}

void setPixel(int x, int y, Color color) {
    if (!gridPixelVisible(x, y)) return;
    // A point of even size centred on a pixel corner covers the square of
    // pointSize screen pixels around that corner: the grid pixel's block.
    const long long half = fb.pointSize / 2;
    const long long x0 = std::max(0LL, samplePoint(x) - half);
    const long long y0 = std::max(0LL, samplePoint(y) - half);
    const long long x1 = std::min<long long>(fb.width, samplePoint(x) - half + fb.pointSize);
    const long long y1 = std::min<long long>(fb.height, samplePoint(y) - half + fb.pointSize);
    const Rgb8 stored = quantize(color);
    for (long long sy = y0; sy < y1; ++sy)
        std::fill(fb.pixels.begin() + sy * fb.width + x0, fb.pixels.begin() + sy * fb.width + x1,
                  stored);
    if (fb.onPlot) fb.onPlot(x, y, color);
    waitPixelDelay();
}

Color getPixel(int x, int y) {
    const long long sx = samplePoint(x);
    const long long sy = samplePoint(y);
    if (!insideWindow(sx, sy)) return WHITE;
    return readBack(screenPixel(static_cast<int>(sx), static_cast<int>(sy)));
}

void clearCanvas() { std::fill(fb.pixels.begin(), fb.pixels.end(), Rgb8{255, 255, 255}); }

void setPointSize(int size) { fb.pointSize = size; }

void resizeCanvas(int width, int height) {
    fb.width = std::max(0, width);
    fb.height = std::max(0, height);
    fb.pixels.assign(static_cast<size_t>(fb.width) * fb.height, Rgb8{255, 255, 255});
}
