#pragma once

// The last action's plots, as the page steps through them. Each visible plot
// is kept with the colour it drew and the colour it drew over, so that the
// in-memory canvas moves to after any number of plots, forwards or back, in
// the time it takes to redraw the plots between: stepping one plot costs the
// same in an action of a million plots as in one of a hundred. The canvas
// itself is the picture shown; the page paints what a move changed.

#include <cstdint>

#include "canvas/quantize.h"

struct LoggedPlot {
    std::int32_t x, y;
    Rgb8 drew, over;
    std::uint8_t delayed;  // the window would wait after it
    std::uint8_t pad;
};

// The log keeps the last plots within this much memory; the ones before
// can still be reached by running the action again.
inline constexpr long long MOST_LOGGED_BYTES = 1LL << 30;

// A new action: nothing logged, the canvas shown after all of its plots.
// The last action's log is kept aside until the next start.
void startLog();
// The new action drew nothing and cleared nothing (a mode key, a first
// click): the last action's plots stay the ones to step through.
void keepPreviousLog();

// Told of each visible plot of the action, after it was drawn.
void logPlot(int x, int y, Rgb8 drew, Rgb8 over);
// The last plot was followed by the window's wait.
void markLastDelayed();
// The canvas was cleared: the plots before, if any, cannot be stepped back
// to through the log.
void logCleared();
// The player began a record: its place names the plots that follow.
void logRecordBegun(long long line, long long column, int mode);

long long plotCount();    // visible plots the action made
long long firstLogged();  // plots before the log's first (made before a clear)
long long loggedCount();  // plots kept, from firstLogged() on; fewer than made past the memory it may use
const LoggedPlot& loggedPlot(long long i);  // i counted from firstLogged()
bool anyChanged();        // a plot drew a colour other than the one it drew over

// Where the record that made plot i (from 0) stands, and the tool then.
struct RecordPlace {
    long long line = 0, column = 0;  // 0: made by the user's input, not a record
    int mode = 0;
};
RecordPlace recordOfPlot(long long i);
// The plots made by the same record as plot i: from first up to (not
// including) end.
struct PlotRange {
    long long first = 0, end = 0;
};
PlotRange recordPlots(long long i);

// How many plots the canvas shows; moving it changes only the memory
// canvas (and says where), never the log. Positions the log cannot reach
// (before firstLogged(), past the last kept) are not moved to.
long long shownCount();
bool showPlots(long long k);
void setShownCount(long long k);  // the canvas was brought to k another way

// The next plot at or after i that the window would wait after; plotCount()
// when there is none.
long long nextDelayed(long long i);

// The last plot (from 0) before plot end at grid pixel (x, y), or -1.
long long lastPlotAt(int x, int y, long long end);
// The last plot before plot i at the same grid pixel, where the log
// reaches, or -1.
long long earlierPlotAtSamePixel(long long i);

// What changed on the canvas since the last call: whether it was wiped
// white first, then the screen rectangle drawn on, bottom-left origin, as
// x0 y0 x1 y1 (exclusive; empty when x0 >= x1). A large canvas with a small
// drawing is painted white, then the drawing alone.
struct ScreenRect {
    long long x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
struct CanvasChange {
    bool wiped = false;
    ScreenRect drawn;
};
CanvasChange takeChanged();
void markAllChanged();
