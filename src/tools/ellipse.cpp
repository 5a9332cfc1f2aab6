// Midpoint ellipse: from (0, ry) clockwise through the first quadrant, the
// four symmetric points at each step. Region 1 steps x while 2ry²x < 2rx²y;
// region 2 steps y down to 0. p, the decision value at the next midpoint, is
// kept as four times the handout's value, so that its quarters stay whole.
//
// With f(x, y) = ry²x² + rx²y² − rx²ry² (negative inside), region 1's pixel
// at x is, at every step but perhaps its last, (x, R(x)): R(x) the largest y
// whose midpoint (x, y − ½) lies inside. From the switch (xs, ys) region 2's
// x at y is min(xs + ys − y, max(xs, C(y))): C(y) the largest x whose
// midpoint (x − ½, y) lies inside or on. These closed forms let a huge
// ellipse walk only the steps that can put a pixel in the window.
#include <algorithm>
#include <string>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "state/program_state.h"
#include "tools/ellipse_points.h"
#include "tools/tools.h"
#include "tools/window_offsets.h"

namespace {

using Wide = __int128;

struct Ellipse {
    long long cx, cy, rx, ry;
    Wide a, b;  // rx², ry²
};

// Radii are their sizes, at most ELLIPSE_RADIUS_MAX: under it no term of the
// decision values leaves 128 bits.
long long sizeOf(long long r) {
    if (r < -ELLIPSE_RADIUS_MAX || r > ELLIPSE_RADIUS_MAX) return ELLIPSE_RADIUS_MAX;
    return r < 0 ? -r : r;
}

// 4·f(X/2, Y/2), grouped so that each term stays within 2^126 for
// −1 ≤ X ≤ 2rx + 2 and −2 ≤ Y ≤ 2ry.
Wide fourF(const Ellipse& e, Wide X, Wide Y) { return e.b * (X * X - 4 * e.a) + e.a * (Y * Y); }

// R(x), or −1 where even the midpoint below y = 0 lies outside.
long long regionOneY(const Ellipse& e, long long x) {
    long long lo = -1, hi = e.ry;
    while (lo < hi) {
        const long long mid = lo + (hi - lo + 1) / 2;
        if (fourF(e, 2 * Wide(x), 2 * Wide(mid) - 1) < 0) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// C(y), or −1 where even the midpoint left of x = 0 lies outside.
long long regionTwoC(const Ellipse& e, long long y) {
    long long lo = -1, hi = e.rx;
    while (lo < hi) {
        const long long mid = lo + (hi - lo + 1) / 2;
        if (fourF(e, 2 * Wide(mid) - 1, 2 * Wide(y)) <= 0) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// Where the walk switches regions: the last pixel region 1 plots. A walk
// that follows R(x) up to x stays on it one more step unless the curve drops
// by more than one there, and then 2ry²x ≥ 2rx²y already holds, so region 1
// ends at the first x with 2ry²x ≥ 2rx²R(x), one step after the last R.
struct Switch {
    long long x, y;
};

Switch regionSwitch(const Ellipse& e) {
    long long lo = 0, hi = e.rx;
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (e.b * mid >= e.a * regionOneY(e, mid)) hi = mid;
        else lo = mid + 1;
    }
    if (lo == 0) return {0, e.ry};
    const long long y = regionOneY(e, lo - 1);
    return {lo, fourF(e, 2 * Wide(lo), 2 * Wide(y) - 1) < 0 ? y : y - 1};
}

// Region 2's x at y ≤ ys: from the switch x moves one a step until it meets
// C(y) (or waits there until C(y) reaches it), and follows C(y) from then on.
long long regionTwoX(const Ellipse& e, Switch s, long long y) {
    const long long c = regionTwoC(e, y);
    const long long followed = c > s.x ? c : s.x;
    const long long lagging = s.x + (s.y - y);
    return followed < lagging ? followed : lagging;
}

std::string decimal(unsigned __int128 n) {
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    } while (n != 0);
    return digits;
}

std::string decimal(Wide n) {
    return n < 0 ? "-" + decimal(-static_cast<unsigned __int128>(n)) : decimal(static_cast<unsigned __int128>(n));
}

// A value given as four times itself, exactly: "-12.75", "0.25", "3".
std::string quarters(Wide four) {
    static const char* const FRACTION[] = {"", ".25", ".5", ".75"};
    const unsigned __int128 size = four < 0 ? -static_cast<unsigned __int128>(four) : four;
    return (four < 0 ? "-" : "") + decimal(size / 4) + FRACTION[static_cast<int>(size % 4)];
}

// What a step did and the value tested to choose it (step null for the
// walk's first pixel, which no value chooses); region "axis" is a flat
// ellipse's, which makes no decision.
struct Reason {
    const char* region;
    long long k;
    const char* step;
    Wide tested;
};

// The words of point i of step (x, y): the radii, the region, the decision
// that chose the step, the step's pixel and both increments there.
std::string wordsOf(const Ellipse& e, long long x, long long y, const Reason& why, int i) {
    std::string words = reasonWord("rx", e.rx) + reasonWord("ry", e.ry) + reasonWord("region", why.region);
    if (why.step) words += reasonWord("k", why.k) + reasonWord("p", quarters(why.tested)) + reasonWord("step", why.step);
    return words + reasonWord("x", x) + reasonWord("y", y) + reasonWord("two_ry2_x", decimal(2 * e.b * x)) +
           reasonWord("two_rx2_y", decimal(2 * e.a * y)) + reasonWord("point", i + 1);
}

// The four points of step (x, y) that lie in the window, in their order. The
// trace names the line that called.
void plotPoints(const Ellipse& e, long long x, long long y, const Reason& why, int line = __builtin_LINE()) {
    const Color color = programState.currentColor;
    for (int i = 0; i < 4; ++i) {
        const long long px = e.cx + ELLIPSE_POINTS[i].signX * x, py = e.cy + ELLIPSE_POINTS[i].signY * y;
        if (!gridPixelVisible(px, py)) continue;
        if (reasonsWanted()) explainNextPlot("ellipse", wordsOf(e, x, y, why, i));
        setPixel(static_cast<int>(px), static_cast<int>(py), color, line);
    }
}

// Region 1 from step first to step last (x = first..last, last at most the
// switch's x): p₁ < 0 steps x only, otherwise x and down one.
void walkRegionOne(const Ellipse& e, long long first, long long last) {
    long long x = 0, y = e.ry;
    Wide p = 4 * e.b - 4 * e.a * e.ry + e.a;  // p₁ = ry² − rx²·ry + rx²/4
    Wide px = 0, py = 2 * e.a * y;
    plotPoints(e, x, y, {"1", 0, nullptr, 0});

    // Window: a walk whose first visible step comes later starts just before
    // it, where y is R(x) and p is f at the next midpoint, (x + 1, y − ½).
    if (first > 0) {
        x = first - 1;
        y = regionOneY(e, x);
        p = fourF(e, 2 * Wide(x) + 2, 2 * Wide(y) - 1);
        px = 2 * e.b * x;
        py = 2 * e.a * y;
    }

    while (px < py && x < last) {
        ++x;
        px += 2 * e.b;
        const Wide tested = p;
        if (p < 0) {
            p += 4 * (e.b + px);
            plotPoints(e, x, y, {"1", x - 1, "right", tested});
        } else {
            --y;
            py -= 2 * e.a;
            p += 4 * (e.b + px - py);
            plotPoints(e, x, y, {"1", x - 1, "diagonal", tested});
        }
    }
}

// Region 2 from the row below the switch's down to row last: p₂ > 0 steps
// down only, otherwise x and down.
void walkRegionTwo(const Ellipse& e, Switch s, long long top, long long last) {
    long long x = s.x, y = s.y;
    // Window: a walk whose first visible row comes later starts just above
    // it, where x has its closed form.
    if (top + 1 < s.y) {
        y = top + 1;
        x = regionTwoX(e, s, y);
    }

    // p₂ = ry²(x + ½)² + rx²(y − 1)² − rx²ry²; px and py as region 1 left them
    Wide p = fourF(e, 2 * Wide(x) + 1, 2 * Wide(y) - 2);
    Wide px = 2 * e.b * x, py = 2 * e.a * y;
    while (y > 0 && y > last) {
        --y;
        py -= 2 * e.a;
        const Wide tested = p;
        if (p > 0) {
            p += 4 * (e.a - py);
            plotPoints(e, x, y, {"2", s.y - y - 1, "down", tested});
        } else {
            ++x;
            px += 2 * e.b;
            p += 4 * (e.a - py + px);
            plotPoints(e, x, y, {"2", s.y - y - 1, "diagonal", tested});
        }
    }
}

// An ellipse without height is its major axis: the walk steps x out to rx
// and has nothing to decide (the textbook's loops would stop at once).
void walkAxis(const Ellipse& e, long long first, long long last) {
    for (long long x = first; x <= last; ++x) plotPoints(e, x, 0, {"axis", 0, nullptr, 0});
}

}  // namespace

void ellipseToCorner(int cx, int cy, int cornerX, int cornerY) {
    drawEllipse(cx, cy, static_cast<long long>(cornerX) - cx, static_cast<long long>(cornerY) - cy);
}

void drawEllipse(int cx, int cy, long long rx, long long ry) {
    Ellipse e{cx, cy, sizeOf(rx), sizeOf(ry), 0, 0};
    e.a = Wide(e.rx) * e.rx;
    e.b = Wide(e.ry) * e.ry;

    // Window: region 1 can only show a pixel at an x that is a visible
    // column's offset from cx, region 2 at a y that is a visible row's from cy.
    const long long cols = visibleCols(), rows = visibleRows();
    if (cols == 0 || rows == 0) return;
    const OffsetSpan columns = offsetsReaching(cx, cols), rowsShown = offsetsReaching(cy, rows);

    if (e.ry == 0) {
        if (rowsShown.first == 0) walkAxis(e, columns.first, std::min(columns.last, e.rx));
        return;
    }
    const Switch s = regionSwitch(e);
    if (columns.first <= s.x) walkRegionOne(e, columns.first, std::min(columns.last, s.x));
    const long long top = std::min(rowsShown.last, s.y - 1), last = std::max(rowsShown.first, 0LL);
    if (top >= last) walkRegionTwo(e, s, top, last);
}
