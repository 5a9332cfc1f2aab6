// Integer midpoint (Bresenham) line, all eight octants. The window walks
// from the left end and steps diagonally at a tie; a convention may walk
// from the point given first, or step straight at a tie.
//
// The walk takes `major` unit steps along the longer axis; before step i + 1,
// after k diagonal steps, the decision value is d = 2·minor·(i + 1) −
// major·(2k + 1), and k = floor((2·minor·i + major − t) / (2·major)), t = 0
// when ties step diagonally and 1 when they step straight. That closed form
// lets a line that leaves the window start its walk at the first visible
// pixel and stop after the last, with the same pixels in the same order.
#include <algorithm>
#include <utility>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "state/program_state.h"
#include "tools/tools.h"

namespace {

struct StepRange {
    long long first, last;  // inclusive
};

// The steps t at which start + sign·t lies in 0..count-1.
StepRange stepsInside(long long start, int sign, long long count) {
    if (sign > 0) return {-start, count - 1 - start};
    return {start - count + 1, start};
}

bool tiesStepStraight() { return programState.convention.tie == TieRule::STRAIGHT; }

long long diagonalStepsBefore(long long i, long long major, long long minor) {
    if (major == 0) return 0;
    const long long t = tiesStepStraight() ? 1 : 0;
    return static_cast<long long>((static_cast<__int128>(2) * minor * i + major - t) / (2 * major));
}

// The first i in lo..hi+1 at which the non-decreasing count of diagonal steps
// reaches k.
long long firstStepWithDiagonals(long long k, long long lo, long long hi, long long major,
                                 long long minor) {
    ++hi;
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (diagonalStepsBefore(mid, major, minor) >= k) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

// Walks from (x0, y0): along x by sx when xMajor (y moving by sy on
// diagonal steps), otherwise along y by sy (x moving by sx on diagonal steps).
void walkLine(long long x0, long long y0, long long major, long long minor, int sx, int sy, bool xMajor) {
    // Window: only the steps whose pixel lies in the window are walked, from
    // step first to step last.
    const long long cols = visibleCols(), rows = visibleRows();
    const StepRange alongMajor = xMajor ? stepsInside(x0, sx, cols) : stepsInside(y0, sy, rows);
    const StepRange alongMinor = xMajor ? stepsInside(y0, sy, rows) : stepsInside(x0, sx, cols);
    if (alongMinor.first > alongMinor.last) return;
    const long long first = std::max({0LL, alongMajor.first,
                                      firstStepWithDiagonals(alongMinor.first, 0, major, major, minor)});
    const long long last = std::min({major, alongMajor.last,
                                     firstStepWithDiagonals(alongMinor.last + 1, 0, major, major, minor) - 1});
    if (first > last) return;

    const long long incStraight = 2 * minor;
    const long long incDiagonal = 2 * minor - 2 * major;
    // Window: k, the diagonal steps before step first, and d there, from
    // their closed forms (at the line's start k = 0 and d = 2·minor − major).
    long long k = diagonalStepsBefore(first, major, minor);
    long long d = static_cast<long long>(static_cast<__int128>(2) * minor * (first + 1) -
                                         static_cast<__int128>(major) * (2 * k + 1));

    const Color color = programState.currentColor;
    // step is the one that led here (none for the walk's first pixel), tested
    // the decision value that chose it; the trace names the line that called.
    const bool tieStraight = tiesStepStraight();
    auto plot = [&](long long i, const char* step, long long tested, int line = __builtin_LINE()) {
        const long long x = xMajor ? x0 + sx * i : x0 + sx * k;
        const long long y = xMajor ? y0 + sy * k : y0 + sy * i;
        if (reasonsWanted())
            explainNextPlot("line", reasonWord("major", xMajor ? "x" : "y") +
                                        (step ? reasonWord("d", tested) + reasonWord("step", step) : "") +
                                        reasonWord("inc_straight", incStraight) +
                                        reasonWord("inc_diagonal", incDiagonal) + reasonWord("i", i) +
                                        tieWord() + startWord());
        setPixel(static_cast<int>(x), static_cast<int>(y), color, line);
    };
    plot(first, nullptr, 0);
    for (long long i = first + 1; i <= last; ++i) {
        const long long tested = d;
        if (d < 0 || (d == 0 && tieStraight)) {  // the midpoint lies beyond the line (or on it): stay on the row
            d += incStraight;
            plot(i, "straight", tested);
        } else {  // the window steps diagonally at a tie (d = 0) too
            ++k;
            d += incDiagonal;
            plot(i, "diagonal", tested);
        }
    }
}

// Whether the walk starts from the second point given.
bool startsAtSecond(int x0, int x1) {
    switch (programState.convention.start) {
        case LineStart::FIRST: return false;
        case LineStart::LAST: return true;
        case LineStart::LEFT: break;
    }
    return x0 > x1;  // a vertical line keeps its direction
}

}  // namespace

void drawLine(int x0, int y0, int x1, int y1) {
    // The window walks from the left end; a vertical line keeps its direction.
    if (startsAtSecond(x0, x1)) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    long long dx = static_cast<long long>(x1) - x0;
    long long dy = static_cast<long long>(y1) - y0;
    int sx = 1, sy = 1;
    if (dx < 0) {
        dx = -dx;
        sx = -1;
    }
    if (dy < 0) {
        dy = -dy;
        sy = -1;
    }
    if (dx >= dy) walkLine(x0, y0, dx, dy, sx, sy, true);
    else walkLine(x0, y0, dy, dx, sx, sy, false);
}
