#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/quantize.h"
#include "state/color.h"

// An in-memory stand-in for the window: width x height screen pixels of
// 8-bit RGB, origin at the bottom left, quantised as the GL frame buffer
// quantises. Linked instead of pixel_grid_gl.cpp by the tests and the
// headless renderer.

struct MemoryFrameBuffer {
    int width = 640;
    int height = 480;
    int pointSize = 2;
    std::vector<Rgb8> pixels = std::vector<Rgb8>(640 * 480, Rgb8{255, 255, 255});
    // Told of every grid pixel drawn, in order (tests, plotting traces).
    std::function<void(int x, int y, Color color)> onPlot;
};

extern MemoryFrameBuffer memoryFrameBuffer;

// Screen pixel (sx, sy), counted from the bottom left; must lie inside.
Rgb8 screenPixel(int sx, int sy);
