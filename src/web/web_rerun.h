#pragma once

#include <string>

#include "canvas/plot_reason.h"
#include "compare/quorl_plots.h"

// The last action run again, for what needs more of it than the log keeps.

// Its plots from the first on, given to collector, with their words where
// filter wants them; the canvas is left after all of them. False when the
// canvas before it cannot be had again.
bool collectLastAction(PlotCollector& collector, ReasonFilter filter);

// The words of its plot k (from 1), after the record's place; the canvas is
// left after k plots. "" when they cannot be had.
std::string wordsOfLastAction(long long k);
