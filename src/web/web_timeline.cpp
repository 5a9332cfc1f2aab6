/*
 * Keeps an action's plots in chunked storage and moves the in-memory canvas back and forth through
 * them. logPlot appends a plot and drops old chunks once the memory limit is passed; showPlots
 * then repaints from the colours kept with each plot. Plot numbers count from the start of the
 * action, so they stay valid when old plots are dropped or the canvas is cleared. Logging and
 * stepping both widen one pending change, which takeChanged hands over and resets. startLog must
 * come before an action's first plot.
 */
#include "web/web_timeline.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "canvas/memory_frame_buffer.h"
#include "canvas/pixel_grid.h"
#include "state/program_state.h"

namespace {

constexpr long long MOST_KEPT = MOST_LOGGED_BYTES / static_cast<long long>(sizeof(LoggedPlot));
constexpr long long CHUNK = 1LL << 16;

struct Segment {
    long long firstPlot;
    RecordPlace place;
};

struct Log {
    std::deque<std::unique_ptr<LoggedPlot[]>> chunks;
    // A multiple of CHUNK at all times, so chunk boundaries fall on fixed plot numbers.
    long long origin = 0;  // the plot at the start of the first chunk
    long long made = 0;    // visible plots of the action
    long long first = 0;   // the first kept, at or after origin
    long long kept = 0;
    long long shown = 0;
    bool changedAny = false;
    std::vector<Segment> segments;
};

Log log, previous;
// These references stay valid because startLog and keepPreviousLog assign into log and never
// replace the object.
auto& chunks = log.chunks;
long long& origin = log.origin;
long long& made = log.made;
long long& first = log.first;
long long& kept = log.kept;
long long& shown = log.shown;
bool& changedAny = log.changedAny;
std::vector<Segment>& segments = log.segments;

CanvasChange changed;

// Needs origin <= i and a chunk already made for i. With origin 0, plot 70000 is in chunk 1 at
// index 4464.
LoggedPlot& at(long long i) { return chunks[static_cast<size_t>((i - origin) / CHUNK)][(i - origin) % CHUNK]; }

void widen(long long x0, long long y0, long long x1, long long y1) {
    x0 = std::max(0LL, x0), y0 = std::max(0LL, y0);
    x1 = std::min<long long>(memoryFrameBuffer.width, x1), y1 = std::min<long long>(memoryFrameBuffer.height, y1);
    if (x0 >= x1 || y0 >= y1) return;
    ScreenRect& r = changed.drawn;
    // An empty rectangle is replaced, not merged: its zeros would stretch the union to the canvas
    // corner.
    if (r.x0 >= r.x1) {
        r = {x0, y0, x1, y1};
        return;
    }
    r = {std::min(r.x0, x0), std::min(r.y0, y0), std::max(r.x1, x1), std::max(r.y1, y1)};
}

// The screen pixels of grid pixel (x, y) may have changed.
void touched(int x, int y) {
    const long long size = programState.pixelSize;
    // The long long operands keep the products from overflowing int. At size 2, grid pixel (3, 1)
    // gives 6 2 8 4.
    widen(x * size, y * size, (x + 1LL) * size, (y + 1LL) * size);
}

void paint(const LoggedPlot& p, Rgb8 value) {
    setPixel(p.x, p.y, readBack(value));
    touched(p.x, p.y);
}

}  // namespace

void startLog() {
    previous = std::move(log);
    log = Log{};
}

void keepPreviousLog() { log = std::move(previous); }

void logPlot(int x, int y, Rgb8 drew, Rgb8 over) {
    touched(x, y);
    changedAny = changedAny || !(drew == over);
    const long long i = made;
    shown = ++made;
    // One chunk is enough, since each call adds one plot; up to 65536 plots go at once.
    if (made - first > MOST_KEPT) {  // the oldest plots make room
        chunks.pop_front();
        origin += CHUNK;
        first = std::max(first, origin);
    }
    while ((i - origin) / CHUNK >= static_cast<long long>(chunks.size()))
        chunks.push_back(std::make_unique<LoggedPlot[]>(CHUNK));
    at(i) = LoggedPlot{x, y, drew, over, 0, 0};
    kept = made - first;
}

void markLastDelayed() {
    if (kept > 0 && first + kept == made) at(made - 1).delayed = 1;
}

// The plot count runs on through a clear. After 70000 plots, first is 70000 and origin 65536, so
// the first 4464 slots of the next chunk stay unused.
void logCleared() {
    chunks.clear();
    first = made;
    origin = made - made % CHUNK;
    kept = 0;
    changed = CanvasChange{true, ScreenRect{}};
}

void logRecordBegun(long long line, long long column, int mode) {
    // Keeps firstPlot strictly increasing, as the binary searches below need.
    if (!segments.empty() && segments.back().firstPlot == made) segments.pop_back();  // began nothing visible
    segments.push_back(Segment{made, RecordPlace{line, column, mode}});
}

long long plotCount() { return made; }
long long firstLogged() { return first; }
long long loggedCount() { return kept; }
const LoggedPlot& loggedPlot(long long i) { return at(first + i); }
bool anyChanged() { return changedAny; }

RecordPlace recordOfPlot(long long i) {
    // With records starting at plots 0, 5 and 9, plot 7 finds 9, and the one before it, 5, made
    // the plot.
    const auto after = std::upper_bound(segments.begin(), segments.end(), i,
                                        [](long long plot, const Segment& s) { return plot < s.firstPlot; });
    return after == segments.begin() ? RecordPlace{} : std::prev(after)->place;
}

PlotRange recordPlots(long long i) {
    const auto after = std::upper_bound(segments.begin(), segments.end(), i,
                                        [](long long plot, const Segment& s) { return plot < s.firstPlot; });
    return PlotRange{after == segments.begin() ? 0 : std::prev(after)->firstPlot,
                     after == segments.end() ? made : after->firstPlot};
}

long long shownCount() { return shown; }

bool showPlots(long long k) {
    // Both where the canvas is and where it is to go must lie within the log.
    if (k < first || k > first + kept || shown < first || shown > first + kept) return false;
    MemoryFrameBuffer& fb = memoryFrameBuffer;
    // The hook is detached while repainting, so that a step is not taken for new plots.
    const auto told = std::move(fb.onPlot);
    fb.onPlot = nullptr;
    for (; shown < k; ++shown) paint(at(shown), at(shown).drew);
    // Newest first, so a pixel drawn twice ends with the colour it had before the earlier plot.
    for (; shown > k; --shown) paint(at(shown - 1), at(shown - 1).over);
    fb.onPlot = told;
    return true;
}

// Paints and checks nothing. If k lies before first, showPlots refuses until the count is set
// within the log again.
void setShownCount(long long k) { shown = k; }

long long nextDelayed(long long i) {
    for (i = std::max(i, first); i < first + kept; ++i)
        if (at(i).delayed) return i;
    return made;
}

long long lastPlotAt(int x, int y, long long end) {
    for (long long i = std::min(end, first + kept) - 1; i >= first; --i)
        if (at(i).x == x && at(i).y == y) return i;
    return -1;
}

// Scans backwards plot by plot; -1 can also mean that the earlier plot is no longer kept.
long long earlierPlotAtSamePixel(long long i) {
    if (i < first || i >= first + kept) return -1;
    const LoggedPlot& p = at(i);
    for (long long j = i - 1; j >= first; --j)
        if (at(j).x == p.x && at(j).y == p.y) return j;
    return -1;
}

CanvasChange takeChanged() {
    const CanvasChange r = changed;
    changed = CanvasChange{};
    return r;
}

void markAllChanged() { changed.drawn = {0, 0, memoryFrameBuffer.width, memoryFrameBuffer.height}; }
