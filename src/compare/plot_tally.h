#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "compare/pixel_table.h"

// How often the program plotted each pixel, for a comparison's counts: in
// a table while the pixels are few, then in an array over the grid, where
// the program plots (four bytes a grid pixel, less than its canvas takes),
// and the table for any pixel off it. Also the pixels in the order first
// plotted, as many as a summary names.
struct PlotTally {
    long long cols = 0, rows = 0;
    std::vector<std::uint32_t> onGrid;  // row by row from the bottom; saturates
    PixelTable<std::uint32_t> offGrid;
    long long distinct = 0;             // pixels plotted at least once
    std::vector<Pixel> firstSeen;       // the first firstSeenLimit of them, in that order
    std::size_t firstSeenLimit = 0;
    bool any = false;
    int left = 0, bottom = 0, right = 0, top = 0;  // the box of the plots, when any

    // A plot at (x, y) on a grid of gridCols by gridRows.
    void count(int x, int y, long long gridCols, long long gridRows);
    std::uint32_t at(int x, int y) const;

private:
    // The array is at least cols by rows from now on.
    void fit(long long cols, long long rows);
};
