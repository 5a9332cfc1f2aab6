// Integer midpoint circle with eight-way symmetry. y moves down when d ≥ 0;
// d = 2p + 1 is odd, and the tie of the handouts' p = 0 is d = 1, where a
// convention may keep y instead.
//
// The decision value at pass (x, y) is always the summed error of the two
// candidates for the next pass, d = 2(x+1)² + y² + (y−1)² − 2r², and for
// x ≥ 1 the walk's y is the largest y with y² + (y−1)² < 2(r² − x²) + t,
// t = 0, or 2 where ties keep y. Both let the walk jump straight to the
// passes that can put a pixel inside the window, so a huge circle costs no
// more than its visible part.
#include <algorithm>
#include <vector>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "state/program_state.h"
#include "tools/circle_points.h"
#include "tools/tools.h"
#include "tools/window_offsets.h"

namespace {

using Wide = __int128;

long long decisionAt(long long x, long long y, long long r) {
    return static_cast<long long>(2 * Wide(x + 1) * (x + 1) + Wide(y) * y + Wide(y - 1) * (y - 1) -
                                  2 * Wide(r) * r);
}

bool tiesKeepY() { return programState.convention.tie == TieRule::STRAIGHT; }

long long walkYAt(long long x, long long r) {
    if (x == 0) return r;
    const Wide limit = 2 * (Wide(r) * r - Wide(x) * x) + (tiesKeepY() ? 2 : 0);
    long long lo = 0, hi = r;  // a y of 0 here means the walk has already ended
    while (lo < hi) {
        const long long mid = lo + (hi - lo + 1) / 2;
        if (Wide(mid) * mid + Wide(mid - 1) * (mid - 1) < limit) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// d is the pass's decision value, before its update, and keepsY what it
// decides. The trace names the line that called.
void plotOctants(long long cx, long long cy, long long x, long long y, long long d, bool keepsY, Color color,
                 int line = __builtin_LINE()) {
    for (int i = 0; i < 8; ++i) {
        const long long px = cx + circlePointX(i, x, y), py = cy + circlePointY(i, x, y);
        if (!gridPixelVisible(px, py)) continue;
        if (reasonsWanted())
            // p is d in the midpoint form most handouts use: d = 2p + 1, and d is always odd.
            explainNextPlot("circle", reasonWord("x", x) + reasonWord("y", y) + reasonWord("d", d) +
                                          reasonWord("p", (d - 1) / 2) + reasonWord("point", i + 1) +
                                          reasonWord("moves_y", keepsY ? "no" : "yes") + tieWord());
        setPixel(static_cast<int>(px), static_cast<int>(py), color, line);
    }
}

}  // namespace

void drawCircle(int cx, int cy, long long r) {
    // Window: a pass x plots columns cx ± x and rows cy ± x, so it can only
    // show a pixel when one of them is visible: the passes are walked in the
    // spans where one is.
    const long long cols = visibleCols(), rows = visibleRows();
    if (cols == 0 || rows == 0) return;
    std::vector<OffsetSpan> passes = {offsetsReaching(cx, cols), offsetsReaching(cy, rows)};
    std::sort(passes.begin(), passes.end(), [](OffsetSpan a, OffsetSpan b) { return a.first < b.first; });

    const Color color = programState.currentColor;
    const bool tieKeepsY = tiesKeepY();
    long long next = 0;  // passes before this one are done
    for (const OffsetSpan& span : passes) {
        // Window: the span's first pass, y and d there from their closed forms
        // (at the circle's first pass x = 0, y = r and d = 3 − 2r).
        long long x = std::max(span.first, next);
        if (x > span.last) continue;
        long long y = walkYAt(x, r);
        long long d = decisionAt(x, y, r);

        for (; x <= span.last && x <= y; ++x) {
            // p < 0 keeps y, and so does the tie p = 0 (d = 1) where ties keep it.
            const bool keepsY = d < 0 || (d == 1 && tieKeepsY);
            plotOctants(cx, cy, x, y, d, keepsY, color);
            if (keepsY) {
                d += 4 * x + 6;
            } else {
                d += 4 * (x - y) + 10;
                --y;
            }
        }
        next = x;
        if (x > y) return;
    }
}
