// A comparison's memory, bounded before it starts: the page refuses one
// that would pass what its program has left, and says both figures.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "compare/comparison_cost.h"
#include "compare/quorl_plots.h"
#include "state/program_state.h"

namespace {

constexpr double MB = 1048576;

// What the collector holds after taking every plot, in bytes.
double heldBy(const PlotCollector& c) {
    return static_cast<double>(c.plots.capacity() * sizeof(QuorlPlot) + c.shapes.capacity() * sizeof(QuorlShape) +
                               c.tally.onGrid.capacity() * 4 + c.tally.offGrid.keys.capacity() * 8 +
                               c.tally.offGrid.values.capacity() * 4 + c.tally.offGrid.used.capacity() +
                               c.tally.firstSeen.capacity() * sizeof(Pixel));
}

// A fill of a cols by rows grid, row by row from the seed in its corner, as
// a learner's list of a few pixels is compared against it.
TEST(ComparisonCost, BoundsWhatTheCollectorHoldsForAWholeGridFill) {
    for (const auto& [cols, rows] : {std::pair{40, 30}, std::pair{1200, 1000}}) {
        programState = ProgramState{};
        programState.gridCols = cols, programState.gridRows = rows;
        PlotCollector collector;
        collector.keepFor(3);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) collector.take(x, y, 1, 1, MODE_FLOODFILL, "");
        EXPECT_EQ(collector.total, static_cast<long long>(cols) * rows);
        const double bound = comparisonBytes(12, static_cast<double>(collector.total), static_cast<double>(cols) * rows);
        EXPECT_LE(heldBy(collector), bound) << cols << "x" << rows;
    }
}

// The canvas: 16384 by 16384 at pixel size 2, a fill of its grid
// and a line, compared with a list of a few pixels; and a line of 11 plots.
TEST(ComparisonCost, ARefusalSaysWhatItNeedsWhatIsLeftAndTheBound) {
    const double grid = 8192.0 * 8192.0, plots = grid + 8192;
    const double need = comparisonBytes(40, plots, grid);
    EXPECT_GT(need, 8 * grid);  // its tally alone: an array over the grid, and the table before it
    EXPECT_LT(need, 1024 * MB);
    const MemoryRoom little{need, 300 * MB, 4096 * MB};
    EXPECT_EQ(memoryRefusal(little), "comparing them would take up to " +
                                         std::to_string(static_cast<long long>(std::ceil(need / MB))) +
                                         " MB of the program's memory, and it has 300 MB left of the 4096 MB it may use");
    EXPECT_EQ(memoryRefusal(MemoryRoom{need, 2048 * MB, 4096 * MB}), "");
    EXPECT_EQ(memoryRefusal(MemoryRoom{comparisonBytes(60, 11, 320 * 240), 2 * MB, 4096 * MB}), "");
}

}  // namespace
