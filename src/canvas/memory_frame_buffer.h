#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "canvas/quantize.h"
#include "state/color.h"
#include "state/program_state.h"

// An in-memory stand-in for the window: width x height screen pixels of
// 8-bit RGB, origin at the bottom left, quantised as the GL frame buffer
// quantises. Linked instead of pixel_grid_gl.cpp by the tests and the
// headless renderer.

struct MemoryFrameBuffer {
    int width = DEFAULT_WINDOW_WIDTH;
    int height = DEFAULT_WINDOW_HEIGHT;
    int pointSize = PIXEL_SIZES[0];
    std::vector<Rgb8> pixels = std::vector<Rgb8>(DEFAULT_WINDOW_WIDTH * DEFAULT_WINDOW_HEIGHT, Rgb8{255, 255, 255});
    // Told of every grid pixel drawn, in order (tests, plotting traces).
    std::function<void(int x, int y, Color color)> onPlot;
    // What the last plot drew over: the value its block held before (the
    // block's first pixel in the window; a block is always of one colour).
    Rgb8 replaced{255, 255, 255};
    // How many times the whole canvas was cleared or made anew.
    unsigned long clears = 0;
    // Set when an action is run again only as far as one of its plots: from
    // then on nothing is drawn and no pixel matches, so that whatever the
    // tool was doing runs out at once, drawing nothing more.
    bool frozen = false;
};

extern MemoryFrameBuffer memoryFrameBuffer;

// Screen pixel (sx, sy), counted from the bottom left; must lie inside.
Rgb8 screenPixel(int sx, int sy);
