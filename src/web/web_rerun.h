#pragma once

#include <string>
#include <vector>

#include "canvas/plot_reason.h"
#include "compare/quorl_plots.h"

// The last action run again from the state before it, for what needs more
// of it than the log keeps: the canvas after any plot, and why a plot was
// made, heard only from the plots asked about (the tools are deterministic).

// Brings the canvas to after `to` plots, hearing the reasons of the plots
// from `from` on (from 1; none when from > to), or handing every plot to
// collector with its words where filter wants them. False when the canvas
// before the action cannot be had again.
bool runAgainTo(long long to, long long from, PlotCollector* collector = nullptr, ReasonFilter filter = nullptr);

// The words heard by the last run again, one a plot, each after the
// record's place when a record made it; and whether it reached its last plot.
const std::vector<std::string>& wordsHeard();
bool rerunReached();

// The canvas as the last action left it, whatever plot it shows now.
void showLastActionWhole();

// Its plots from the first on, given to collector, with their words where
// filter wants them; the canvas is left after all of them. False when the
// canvas before it cannot be had again.
bool collectLastAction(PlotCollector& collector, ReasonFilter filter);

// The words of its plot k (from 1), after the record's place; the canvas is
// left after k plots. "" when they cannot be had.
std::string wordsOfLastAction(long long k);
