// A deterministic soft disc of radius 7: each pixel moves toward the current
// colour by 1 − distance/7, so the centre takes it fully and the rim not at all.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "canvas/quantize.h"
#include "state/program_state.h"
#include "tools/tools.h"

static float blend(float old, float brush, double t, double u) {
    return static_cast<float>(old * t + brush * u);
}

static std::string levels(Color color) {
    const Rgb8 c = quantize(color);
    return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
}

// The distance from the centre, the brush's weight there (1 − distance/7),
// the colour read back and the one written, as 8-bit levels.
static void explainDab(double distance, double weight, Color read, Color written) {
    char numbers[64];
    std::snprintf(numbers, sizeof numbers, " distance=%.3f weight=%.3f", distance, weight);
    explainNextPlot("airbrush", numbers + reasonWord("read", levels(read)) + reasonWord("wrote", levels(written)));
}

void airbrush(int cx, int cy) {
    const ProgramState& s = programState;
    const long long xLo = std::max(0LL, cx - 8LL), xHi = std::min(s.gridCols - 1LL, cx + 8LL);
    const long long yLo = std::max(0LL, cy - 8LL), yHi = std::min(s.gridRows - 1LL, cy + 8LL);
    const Color brush = s.currentColor;
    for (long long px = xLo; px <= xHi; ++px) {
        for (long long py = yLo; py <= yHi; ++py) {
            const long long dx = px - cx, dy = py - cy;
            const double dist = std::sqrt(static_cast<double>(dx * dx + dy * dy));
            if (dist > AIRBRUSH_RADIUS) continue;
            const double t = dist / AIRBRUSH_RADIUS, u = 1.0 - t;
            const int x = static_cast<int>(px), y = static_cast<int>(py);
            const Color old = getPixel(x, y);
            const Color now(blend(old.r, brush.r, t, u), blend(old.g, brush.g, t, u), blend(old.b, brush.b, t, u));
            if (reasonsWanted()) explainDab(dist, u, old, now);
            setPixel(x, y, now);
        }
    }
}
