#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/color.h"

// An in-memory stand-in for the window: width x height screen pixels of
// 8-bit RGB, origin at the bottom left, quantised as the GL frame buffer
// quantises. Linked instead of pixel_grid_gl.cpp by the tests and the
// headless renderer.
struct Rgb8 {
    std::uint8_t r, g, b;
};
constexpr bool operator==(Rgb8 a, Rgb8 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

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

// The stored level of a channel value, and the value a level reads back as.
std::uint8_t quantizeChannel(float value);
float channelValue(std::uint8_t level);
Rgb8 quantize(Color color);
Color readBack(Rgb8 stored);
