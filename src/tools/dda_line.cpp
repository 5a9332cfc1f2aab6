// DDA line: from the first point given, steps = max(|dx|, |dy|) equal steps
// of dx/steps and dy/steps, each plotting the pixel nearest (x, y), a half
// rounding up: (⌊x + ½⌋, ⌊y + ½⌋).
//
// x and y are kept exactly, as multiples of 1/steps (x = X / steps), so that
// no rounding error ever chooses a pixel. The pixel at step i then has a
// closed form, which lets a line that leaves the window walk only the steps
// it shows there.
#include <algorithm>
#include <string>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "state/program_state.h"
#include "tools/tools.h"

namespace {

using Wide = __int128;

// ⌊n / d⌋ for d > 0.
Wide floorDivide(Wide n, Wide d) { return n / d - (n % d != 0 && n < 0 ? 1 : 0); }

// ⌊X/steps + ½⌋ = ⌊(2X + steps) / 2·steps⌋.
long long nearest(Wide X, long long steps) {
    return static_cast<long long>(floorDivide(2 * X + steps, 2 * Wide(steps)));
}

std::string decimal(Wide n) {
    if (n < 0) return "-" + decimal(-n);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(n % 10)));
        n /= 10;
    } while (n != 0);
    return digits;
}

Wide greatestCommonDivisor(Wide a, Wide b) { return b == 0 ? a : greatestCommonDivisor(b, a % b); }

// X / steps exactly: a whole number, a decimal where one ends ("2.5",
// "-0.375"), otherwise a fraction in lowest terms ("7/3").
std::string exactly(Wide X, long long steps) {
    const std::string sign = X < 0 ? "-" : "";
    const Wide n = X < 0 ? -X : X;
    const Wide g = greatestCommonDivisor(n, steps), numerator = n / g, denominator = steps / g;
    Wide rest = denominator;
    while (rest % 2 == 0) rest /= 2;
    while (rest % 5 == 0) rest /= 5;
    if (rest != 1) return sign + decimal(numerator) + "/" + decimal(denominator);
    std::string digits = decimal(numerator / denominator) + ".";
    for (Wide r = numerator % denominator; r != 0; r = r * 10 % denominator)
        digits += static_cast<char>('0' + static_cast<int>(r * 10 / denominator));
    return sign + (digits.back() == '.' ? digits.substr(0, digits.size() - 1) : digits);
}

// The steps i in 0..steps at which the nearest of (start + i·delta) / over
// lies in 0..count-1: a range, since that pixel moves one way only.
struct StepRange {
    long long first, last;  // inclusive; empty when first > last
};

// The first i in 0..steps+1 from which shown(i) no longer holds, for a
// test that holds up to some step and not after it.
template <class Test>
long long firstFailing(long long steps, Test shown) {
    long long lo = 0, hi = steps + 1;
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (shown(mid)) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

StepRange stepsShown(Wide start, long long delta, long long steps, long long over, long long count) {
    auto at = [&](long long i) { return nearest(start + Wide(i) * delta, over); };
    // Going up the pixel is first below the range, then in it; going down,
    // first above it.
    const long long enters = delta >= 0 ? firstFailing(steps, [&](long long i) { return at(i) < 0; })
                                        : firstFailing(steps, [&](long long i) { return at(i) >= count; });
    const long long leaves = delta >= 0 ? firstFailing(steps, [&](long long i) { return at(i) < count; })
                                        : firstFailing(steps, [&](long long i) { return at(i) >= 0; });
    return {enters, leaves - 1};
}

}  // namespace

void drawDdaLine(int x1, int y1, int x2, int y2) {
    const long long dx = static_cast<long long>(x2) - x1, dy = static_cast<long long>(y2) - y1;
    const long long steps = std::max({dx, -dx, dy, -dy});
    // x = X / over and y = Y / over, over being steps (or 1 for a single
    // point, which takes none): each step adds dx/steps and dy/steps.
    const long long over = std::max(steps, 1LL);
    Wide X = Wide(x1) * over, Y = Wide(y1) * over;

    // Window: only the steps whose pixel lies in the window are walked, from
    // step first to step last, x and y at step first from their closed form.
    const StepRange alongX = stepsShown(X, dx, steps, over, visibleCols());
    const StepRange alongY = stepsShown(Y, dy, steps, over, visibleRows());
    const long long first = std::max(alongX.first, alongY.first), last = std::min(alongX.last, alongY.last);
    X += Wide(first) * dx;
    Y += Wide(first) * dy;

    const Color color = programState.currentColor;
    const std::string ends = reasonWord("from", std::to_string(x1) + "," + std::to_string(y1)) +
                             reasonWord("to", std::to_string(x2) + "," + std::to_string(y2));
    for (long long i = first; i <= last; ++i) {
        if (reasonsWanted())
            explainNextPlot("dda", reasonWord("i", i) + reasonWord("steps", steps) + reasonWord("x", exactly(X, over)) +
                                       reasonWord("y", exactly(Y, over)) + reasonWord("x_inc", exactly(dx, over)) +
                                       reasonWord("y_inc", exactly(dy, over)) + ends);
        setPixel(static_cast<int>(nearest(X, over)), static_cast<int>(nearest(Y, over)), color);
        X += dx;
        Y += dy;
    }
}
