// Scan-line flood fill: recolour a run, then push every matching pixel
// directly below and above it onto a last-in-first-out stack of seeds.
// Every test reads the canvas itself.
#include <algorithm>
#include <utility>
#include <vector>

#include "canvas/pixel_grid.h"
#include "state/program_state.h"
#include "tools/tools.h"

std::size_t floodFillStackPeak = 0;

void floodFill(int x, int y) {
    floodFillStackPeak = 0;
    const ProgramState& s = programState;
    // Outside the grid every position reads back white, so a run started
    // there would never end: such a seed fills nothing.
    if (x < 0 || y < 0 || x >= s.gridCols || y >= s.gridRows) return;
    const Color fill = s.currentColor;
    const Color seed = getPixel(x, y);
    if (seed == fill) return;

    std::vector<std::pair<int, int>> stack = {{x, y}};
    while (!stack.empty()) {
        floodFillStackPeak = std::max(floodFillStackPeak, stack.size());
        const auto [px, py] = stack.back();
        stack.pop_back();
        // The grid shrinks under a running fill when the window is made smaller.
        if (px >= s.gridCols || py >= s.gridRows) continue;
        if (!pixelHasColor(px, py, seed)) continue;  // filled meanwhile
        setPixel(px, py, fill);
        int left = px;
        while (left > 0 && pixelHasColor(left - 1, py, seed)) setPixel(--left, py, fill);
        int right = px;
        while (right < s.gridCols - 1 && pixelHasColor(right + 1, py, seed)) setPixel(++right, py, fill);
        for (int i = left; i <= right; ++i) {
            if (py > 0 && pixelHasColor(i, py - 1, seed)) stack.emplace_back(i, py - 1);
            if (py < s.gridRows - 1 && pixelHasColor(i, py + 1, seed)) stack.emplace_back(i, py + 1);
        }
    }
}
