#pragma once

#include <cstddef>

#include "state/program_state.h"

// The dispatcher: clicks and drags in grid coordinates, acted on by the
// current mode (two-click shapes keep their first click as the anchor).
void handleClick(int x, int y);
void handleDrag(int x, int y);

// The first click of a two-click shape is dropped with the tool it was
// made for, and with the drawing it was made on: only these two drop it
// (and a shape's second click, which uses it).
void chooseTool(DrawMode mode);
void clearDrawing();  // the whole canvas white, as clearCanvas() does

// The rasterisers draw through setPixel, one grid pixel at a time, in their
// textbook plotting order: each in programState.currentColor, but the
// airbrush, which blends it into the colour already there.
void drawLine(int x0, int y0, int x1, int y1);
void drawCircle(int cx, int cy, long long r);
void fillRectangle(int x0, int y0, int x1, int y1);
void floodFill(int x, int y);
void airbrush(int cx, int cy);

// The midpoint ellipse around (cx, cy) with radii rx and ry; negative radii
// count as their sizes, and sizes beyond ELLIPSE_RADIUS_MAX (which no record
// carries and no click on a canvas reaches) as ELLIPSE_RADIUS_MAX.
inline constexpr long long ELLIPSE_RADIUS_MAX = 1LL << 31;
void drawEllipse(int cx, int cy, long long rx, long long ry);
// The ellipse of the Ellipse tool's two clicks: its centre, then a corner of
// its box, the radii the corner's offsets.
void ellipseToCorner(int cx, int cy, int cornerX, int cornerY);

// The DDA line, walked from (x1, y1) to (x2, y2) as given.
void drawDdaLine(int x1, int y1, int x2, int y2);

// The airbrush changes the grid pixels closer than this to its centre.
inline constexpr int AIRBRUSH_RADIUS = 7;

// The most seeds the flood fill's stack held at once during the last fill:
// the memory it takes, which the benchmarks report (stack_peak) and the
// tests bound. Never more than twice the pixels it recoloured, plus one.
extern std::size_t floodFillStackPeak;

// The radius of a circle from its centre to a rim point: the distance,
// truncated toward zero. It can exceed 32 bits, and so can drawCircle's.
long long circleRadius(int cx, int cy, int rimX, int rimY);
