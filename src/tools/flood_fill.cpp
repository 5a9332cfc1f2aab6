// Scan-line flood fill: recolour a run, then push every matching pixel
// directly below and above it onto a last-in-first-out stack of seeds.
// Every test reads the canvas itself.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "canvas/quantize.h"
#include "state/program_state.h"
#include "tools/tools.h"

std::size_t floodFillStackPeak = 0;

namespace {

std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// A seed taken from the stack: the colour it replaces, the seeds still
// waiting, and the neighbours the run before pushed, in their order.
void explainSeed(int x, int y, Color seed, size_t waiting, const std::vector<std::pair<int, int>>& lastPushed) {
    const Rgb8 replaced = quantize(seed);
    std::string pushed;
    for (const auto& [px, py] : lastPushed) pushed += (pushed.empty() ? "" : ";") + at(px, py);
    explainNextPlot("fill", reasonWord("seed", at(x, y)) +
                                reasonWord("replaced", std::to_string(replaced.r) + "," + std::to_string(replaced.g) +
                                                           "," + std::to_string(replaced.b)) +
                                reasonWord("waiting", static_cast<long long>(waiting)) +
                                reasonWord("pushed", pushed.empty() ? "none" : pushed));
}

// A pixel of the run grown from the seed, to the left or the right.
void explainRun(const char* side, int seedX, int seedY, size_t waiting) {
    explainNextPlot("fill", reasonWord("run", side) + reasonWord("seed", at(seedX, seedY)) +
                                reasonWord("waiting", static_cast<long long>(waiting)));
}

}  // namespace

void floodFill(int x, int y) {
    floodFillStackPeak = 0;
    const ProgramState& s = programState;
    // Window: outside the grid every position reads back white, so a run
    // started there would never end: such a seed fills nothing.
    if (x < 0 || y < 0 || x >= s.gridCols || y >= s.gridRows) return;

    const Color fill = s.currentColor;
    const Color seed = getPixel(x, y);
    if (seed == fill) return;

    std::vector<std::pair<int, int>> stack = {{x, y}};
    std::vector<std::pair<int, int>> lastPushed;  // by the run before, kept for the reasons only
    while (!stack.empty()) {
        floodFillStackPeak = std::max(floodFillStackPeak, stack.size());
        const auto [px, py] = stack.back();
        stack.pop_back();
        // Window: the grid shrinks under a running fill when the window is made smaller.
        if (px >= s.gridCols || py >= s.gridRows) continue;

        if (!pixelHasColor(px, py, seed)) continue;  // filled meanwhile
        if (reasonsWanted()) explainSeed(px, py, seed, stack.size(), lastPushed);
        setPixel(px, py, fill);
        int left = px;
        while (left > 0 && pixelHasColor(left - 1, py, seed)) {
            if (reasonsWanted()) explainRun("left", px, py, stack.size());
            setPixel(--left, py, fill);
        }
        int right = px;
        while (right < s.gridCols - 1 && pixelHasColor(right + 1, py, seed)) {
            if (reasonsWanted()) explainRun("right", px, py, stack.size());
            setPixel(++right, py, fill);
        }
        const size_t before = stack.size();
        for (int i = left; i <= right; ++i) {
            if (py > 0 && pixelHasColor(i, py - 1, seed)) stack.emplace_back(i, py - 1);
            if (py < s.gridRows - 1 && pixelHasColor(i, py + 1, seed)) stack.emplace_back(i, py + 1);
        }
        if (reasonsTracked()) lastPushed.assign(stack.begin() + static_cast<std::ptrdiff_t>(before), stack.end());
    }
}
