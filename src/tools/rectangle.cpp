#include <algorithm>
#include <utility>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "tools/tools.h"

// One row line per row, bottom row first. Rows and columns beyond the
// window cannot show a pixel, so they are cut off before the walk.
void fillRectangle(int x0, int y0, int x1, int y1) {
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    const long long left = std::max(0LL, static_cast<long long>(x0));
    const long long right = std::min(visibleCols() - 1, static_cast<long long>(x1));
    const long long bottom = std::max(0LL, static_cast<long long>(y0));
    const long long top = std::min(visibleRows() - 1, static_cast<long long>(y1));
    if (left > right) return;
    for (long long y = bottom; y <= top; ++y) {
        if (reasonsTracked()) setReasonContext("tool=rectangle" + reasonWord("row", y));
        drawLine(static_cast<int>(left), static_cast<int>(y), static_cast<int>(right), static_cast<int>(y));
    }
    if (reasonsTracked()) setReasonContext("");
}
