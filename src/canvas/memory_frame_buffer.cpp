// The pixel grid on an in-memory frame buffer that behaves like the window:
// blocks clipped at its edges, 8 bits per channel, white read back outside.
#include "canvas/memory_frame_buffer.h"

#include <algorithm>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "state/program_state.h"

MemoryFrameBuffer memoryFrameBuffer;

static MemoryFrameBuffer& fb = memoryFrameBuffer;

Rgb8 screenPixel(int sx, int sy) { return fb.pixels[static_cast<size_t>(sy) * fb.width + sx]; }

static bool insideWindow(long long sx, long long sy) {
    return sx >= 0 && sy >= 0 && sx < fb.width && sy < fb.height;
}

// Tools plot long runs in one colour: quantise each colour once.
static Rgb8 stored(Color color) {
    static Color last = WHITE;
    static Rgb8 lastStored = quantize(WHITE);
    if (!(color == last)) {
        last = color;
        lastStored = quantize(color);
    }
    return lastStored;
}

void setPixel(int x, int y, Color color, int line, const char* file) {
    if (fb.frozen) return;
    plotPlace = SourcePlace{file, line};
    // A point of even size centred on a pixel corner covers the square of
    // pointSize screen pixels around that corner: the grid pixel's block.
    const long long left = samplePoint(x) - fb.pointSize / 2;
    const long long bottom = samplePoint(y) - fb.pointSize / 2;
    const long long x0 = std::max(0LL, left), x1 = std::min<long long>(fb.width, left + fb.pointSize);
    const long long y0 = std::max(0LL, bottom), y1 = std::min<long long>(fb.height, bottom + fb.pointSize);
    if (x0 >= x1 || y0 >= y1) return;  // wholly outside: neither drawn nor waited for
    const Rgb8 value = stored(color);
    Rgb8* row = fb.pixels.data() + y0 * fb.width;
    fb.replaced = row[x0];
    for (long long sy = y0; sy < y1; ++sy, row += fb.width) std::fill(row + x0, row + x1, value);
    if (fb.onPlot) fb.onPlot(x, y, color);
    waitPixelDelay();
}

Color getPixel(int x, int y) {
    const long long sx = samplePoint(x);
    const long long sy = samplePoint(y);
    if (!insideWindow(sx, sy)) return WHITE;
    return readBack(screenPixel(static_cast<int>(sx), static_cast<int>(sy)));
}

// The same answer as getPixel(x, y) == color, compared as stored levels:
// reading back is one-to-one, so a colour matches a stored value only if it
// is exactly what that value reads back as.
bool pixelHasColor(int x, int y, Color color) {
    static Color last = WHITE;
    static Rgb8 lastStored = quantize(WHITE);
    static bool lastReadable = true;
    if (!(color == last)) {
        last = color;
        lastStored = quantize(color);
        lastReadable = readBack(lastStored) == color;
    }
    if (fb.frozen) return false;
    const long long sx = samplePoint(x);
    const long long sy = samplePoint(y);
    if (!insideWindow(sx, sy)) return color == WHITE;
    return lastReadable && fb.pixels[static_cast<size_t>(sy) * fb.width + static_cast<size_t>(sx)] == lastStored;
}

void clearCanvas() {
    std::fill(fb.pixels.begin(), fb.pixels.end(), Rgb8{255, 255, 255});
    ++fb.clears;
}

void setPointSize(int size) { fb.pointSize = size; }

// Memory is ready as it is made: white, at the window's size.
void startCanvas() { fb.pointSize = programState.pixelSize; }

void resizeCanvas(int width, int height) {
    fb.width = std::max(0, width);
    fb.height = std::max(0, height);
    fb.pixels.assign(static_cast<size_t>(fb.width) * fb.height, Rgb8{255, 255, 255});
    ++fb.clears;
}
