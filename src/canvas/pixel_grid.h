#pragma once

#include "state/color.h"

// The canvas is the window's frame buffer, seen as a grid of square grid
// pixels of edge programState.pixelSize. Two implementations exist and are
// chosen at link time: pixel_grid_gl.cpp (the real window) and
// memory_frame_buffer.cpp (an 8-bit RGB window in memory, for tests and
// headless rendering). Everything outside them is free of OpenGL calls.

// Plots one grid pixel, flushes it to the screen and, when the delay is on,
// waits before returning. line and file: where in the tools' source the plot
// was asked for, the caller's place unless a helper hands its own caller's
// on, so that the trace can point a debugger at it.
void setPixel(int x, int y, Color color, int line = __builtin_LINE(), const char* file = __builtin_FILE());

// The colour at the grid pixel's sample point; white outside the window.
Color getPixel(int x, int y);

// True when getPixel(x, y) equals color exactly.
bool pixelHasColor(int x, int y, Color color);

// Clears the whole window to white and flushes, so the cleared canvas
// reaches the screen even when nothing is plotted afterwards.
void clearCanvas();

// Sets the size of the point that draws one grid pixel.
void setPointSize(int size);

// Readies a window just opened for drawing: white to clear to, one unit per
// screen pixel of the window programState names, its grid pixel size.
void startCanvas();

// Adapts viewport and projection to a new window size (one unit per
// screen pixel, origin at the bottom left).
void resizeCanvas(int width, int height);

// Monotonic time in seconds; only differences are meaningful.
double currentTime();

// The per-pixel wait, applied after every visible plot. Each program links
// one body: canvas/pixel_delay.cpp waits (the window, the renderer, the
// tests); web/web_action_log.cpp marks the plot, for the page to wait.
void waitPixelDelay();

// The screen coordinate a grid coordinate is drawn and read at: the centre
// of its block. 64 bits, so that no coordinate wraps around.
long long samplePoint(int gridCoordinate);

// Grid pixels whose block touches the window: columns 0..visibleCols()-1 and
// rows 0..visibleRows()-1. A block wholly outside cannot be seen, so it is
// neither drawn nor waited for.
long long visibleCols();
long long visibleRows();
bool gridPixelVisible(long long x, long long y);

// The window was made smaller while a callback is still drawing (reshape
// comes only after it returns): the grid shrinks with it at once, so that no
// tool reads or walks beyond the window it still has. Growth waits for
// reshape.
void windowShrankTo(int width, int height);
