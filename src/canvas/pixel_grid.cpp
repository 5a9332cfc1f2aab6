/*
 * Converts between grid coordinates and screen pixels with the pixel size read anew at each call,
 * so results must not be kept across a size change.
 */
#include "canvas/pixel_grid.h"

#include <algorithm>
#include <chrono>

#include "state/program_state.h"

double currentTime() {
    // A monotonic clock: a wall-clock step backwards must not stretch a wait.
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration<double>(sinceStart).count();
}

long long samplePoint(int gridCoordinate) {
    const long long size = programState.pixelSize;
    // At size 8, column 3 covers 24 to 31 and is sampled at 28.
    return gridCoordinate * size + size / 2;
}

static long long cellsCovering(long long screenPixels) {
    const long long size = programState.pixelSize;
    // Rounds up so that a partly visible block counts: 30 screen pixels at size 8 give 4 cells.
    return screenPixels > 0 ? (screenPixels + size - 1) / size : 0;
}

long long visibleCols() { return cellsCovering(programState.windowWidth); }
long long visibleRows() { return cellsCovering(programState.windowHeight); }

bool gridPixelVisible(long long x, long long y) {
    return x >= 0 && y >= 0 && x < visibleCols() && y < visibleRows();
}

void windowShrankTo(int width, int height) {
    ProgramState& s = programState;
    s.windowWidth = std::min(s.windowWidth, width);
    s.windowHeight = std::min(s.windowHeight, height);
    fitGridToWindow(s);
}
