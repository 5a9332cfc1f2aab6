#pragma once

#include <cstddef>

#include "state/color.h"

// Boundary fill from the seed (x, y) in programState.currentColor, through
// 4-connected or 8-connected neighbours, stopping at pixels of the boundary
// colour and at pixels already of the fill colour. A seed outside the canvas
// fills nothing.
void boundaryFill4(int x, int y, Color boundary);
void boundaryFill8(int x, int y, Color boundary);

// The most seeds the stack held at once during the last boundary fill: never
// more than 1 + 3 (4-connected) or 1 + 7 (8-connected) times the pixels it
// painted, since each painted pixel took one seed and pushed 4 or 8 at most.
// On a blank canvas it is about 0.7 or 3 times.
extern std::size_t boundaryFillStackPeak;
