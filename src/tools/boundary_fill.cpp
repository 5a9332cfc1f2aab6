// Boundary fill: paint the seed unless it is of the boundary colour or
// already of the fill colour, then do the same for its neighbours. The
// textbook's recursion is a stack of seeds here, so that no outline can
// overflow the call stack: each painted pixel pushes its neighbours in the
// textbook's order, right, left, up, down (then the diagonals), and a seed
// is tested when it is taken, as a call tests its pixel on entry.
//
// A neighbour that fails the test already when it would be pushed is left
// out: it would fail it again when taken, since a pixel only ever turns to
// the fill colour. The pixels and their order stay the textbook's; the
// stack holds less than half the seeds.
#include "tools/boundary_fill.h"

#include <algorithm>
#include <string>
#include <vector>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "canvas/quantize.h"
#include "state/program_state.h"

std::size_t boundaryFillStackPeak = 0;

namespace {

struct Step {
    int dx, dy;
    const char* name;
};

constexpr Step STEPS[] = {
    {1, 0, "right"},    {-1, 0, "left"},   {0, 1, "up"},          {0, -1, "down"},
    {1, 1, "up_right"}, {-1, 1, "up_left"}, {1, -1, "down_right"}, {-1, -1, "down_left"},
};

constexpr int FIRST_SEED = -1;

// A pixel to test, and the step from the painted pixel that pushed it.
struct Seed {
    int x, y;
    int step;  // into STEPS, or FIRST_SEED
};

std::string at(long long x, long long y) { return std::to_string(x) + "," + std::to_string(y); }

std::string levels(Color color) {
    const Rgb8 c = quantize(color);
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The fill's own seed, the neighbour this pixel came from and the seeds
// still waiting.
void explainSeed(const char* tool, int x, int y, const Seed& seed, std::size_t waiting, Color boundary) {
    std::string from = "seed";
    if (seed.step != FIRST_SEED) {
        const Step& s = STEPS[seed.step];
        from = at(static_cast<long long>(seed.x) - s.dx, static_cast<long long>(seed.y) - s.dy) +
               reasonWord("step", s.name);
    }
    explainNextPlot(tool, reasonWord("seed", at(x, y)) + reasonWord("from", from) + reasonWord("depth", static_cast<long long>(waiting)) +
                              reasonWord("boundary", levels(boundary)));
}

// Window: outside the grid every position reads back white and takes no
// colour, so a fill let out there would never end; the grid can also shrink
// under a running fill.
bool outsideGrid(long long x, long long y) {
    return x < 0 || y < 0 || x >= programState.gridCols || y >= programState.gridRows;
}

bool toBePainted(int x, int y, Color boundary, Color fill) {
    return !outsideGrid(x, y) && !pixelHasColor(x, y, boundary) && !pixelHasColor(x, y, fill);
}

void boundaryFill(int x, int y, Color boundary, int neighbours, const char* tool) {
    boundaryFillStackPeak = 0;
    const Color fill = programState.currentColor;
    std::vector<Seed> stack = {{x, y, FIRST_SEED}};
    while (!stack.empty()) {
        boundaryFillStackPeak = std::max(boundaryFillStackPeak, stack.size());
        const Seed seed = stack.back();
        stack.pop_back();
        if (!toBePainted(seed.x, seed.y, boundary, fill)) continue;

        if (reasonsWanted()) explainSeed(tool, x, y, seed, stack.size(), boundary);
        setPixel(seed.x, seed.y, fill);
        // A pixel the canvas did not keep (a rerun stopped at its plot draws
        // nothing more) would be taken again from every neighbour.
        if (!pixelHasColor(seed.x, seed.y, fill)) return;
        for (int i = 0; i < neighbours; ++i) {
            const int nx = seed.x + STEPS[i].dx, ny = seed.y + STEPS[i].dy;
            if (toBePainted(nx, ny, boundary, fill)) stack.push_back({nx, ny, i});
        }
    }
}

}  // namespace

void boundaryFill4(int x, int y, Color boundary) { boundaryFill(x, y, boundary, 4, "boundary"); }

void boundaryFill8(int x, int y, Color boundary) { boundaryFill(x, y, boundary, 8, "boundary8"); }
