/*
 * Counts how often each pixel is plotted, in a hash table at first and in a row-major array once
 * the table grows dense. A pixel inside cols by rows is counted in the array, others in the table;
 * counting and lookup share that bounds test, so they must change together.
 */
#include "compare/plot_tally.h"

#include <algorithm>
#include <limits>

void PlotTally::fit(long long wantCols, long long wantRows) {
    if (wantCols <= cols && wantRows <= rows) return;
    const long long newCols = std::max(cols, wantCols), newRows = std::max(rows, wantRows);
    std::vector<std::uint32_t> grown(static_cast<size_t>(newCols * newRows), 0);
    // Rows are copied singly because the stride changes: pixel (1, 2) moves from index 2 * cols +
    // 1 to 2 * newCols + 1.
    for (long long y = 0; y < rows; ++y)
        std::copy_n(onGrid.begin() + y * cols, cols, grown.begin() + y * newCols);
    onGrid = std::move(grown);
    cols = newCols, rows = newRows;
    // Pixels counted off the smaller grid that the larger one holds move in.
    PixelTable<std::uint32_t> still;
    for (size_t i = 0; i < offGrid.used.size(); ++i) {
        if (!offGrid.used[i]) continue;
        // Casting each half back to int restores negative coordinates: 0xFFFFFFFF becomes -1.
        const int x = static_cast<int>(offGrid.keys[i] >> 32), y = static_cast<int>(offGrid.keys[i] & 0xFFFFFFFFu);
        if (x >= 0 && y >= 0 && x < cols && y < rows) onGrid[static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x)] = offGrid.values[i];
        else still.at(offGrid.keys[i]) = offGrid.values[i];
    }
    offGrid = std::move(still);
}

// On an 800 by 600 grid the array takes over once the table holds more than 60000 distinct pixels.
void PlotTally::count(int x, int y, long long gridCols, long long gridRows) {
    // The table costs some sixteen bytes a pixel: past an eighth of the grid
    // the array is smaller.
    if ((gridCols > cols || gridRows > rows) && offGrid.count * 8 > static_cast<size_t>(gridCols * gridRows))
        fit(gridCols, gridRows);
    const bool on = x >= 0 && y >= 0 && x < cols && y < rows;
    std::uint32_t& n = on ? onGrid[static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x)]
                          : offGrid.at(pixelKey(x, y));
    if (n == 0) {
        ++distinct;
        if (firstSeen.size() < firstSeenLimit) firstSeen.push_back(Pixel{x, y});
    }
    // Stopping at the maximum keeps n from wrapping to 0, which would count the pixel as distinct
    // again.
    if (n < std::numeric_limits<std::uint32_t>::max()) ++n;
    if (!any) left = right = x, bottom = top = y;
    any = true;
    left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y), top = std::max(top, y);
}

std::uint32_t PlotTally::at(int x, int y) const {
    if (x >= 0 && y >= 0 && x < cols && y < rows)
        return onGrid[static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x)];
    const std::uint32_t* n = offGrid.find(pixelKey(x, y));
    return n ? *n : 0;
}
