#include "compare/comparison_cost.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "compare/learner_list.h"
#include "compare/quorl_plots.h"

namespace {

// Each pixel of the list: its reading, its pixel and copies of it, its
// count, the page's copy; each plot kept: the plot, its group, its match,
// its shape. Rounded up from their sizes.
constexpr double PER_PIXEL = 112, PER_PLOT_KEPT = 112;
// The tally: a table of sixteen bytes a slot, half empty, until an eighth
// of the grid; then also the array of four bytes a grid pixel.
constexpr double TABLE_SLOT = 32, GRID_PIXEL = 8;

std::string megabytes(double bytes) { return std::to_string(static_cast<long long>(std::ceil(bytes / 1048576))); }

}  // namespace

double comparisonBytes(double listBytes, double plots, double gridArea) {
    const double pixels = listBytes / 4 + 1;  // a pixel's line takes four bytes at least
    const double kept = std::min(plots, std::max(static_cast<double>(KEPT_PLOTS), 2 * pixels));
    const double tally = plots * 8 > gridArea ? GRID_PIXEL * gridArea : TABLE_SLOT * plots;
    return 2 * listBytes + PER_PIXEL * pixels + PER_PLOT_KEPT * kept + tally;
}

std::string memoryRefusal(const MemoryRoom& m) {
    if (m.need <= m.room) return "";
    return "comparing them would take up to " + megabytes(m.need) + " MB of the program's memory, and it has " +
           megabytes(std::max(0.0, m.room)) + " MB left of the " + megabytes(m.most) + " MB it may use";
}
