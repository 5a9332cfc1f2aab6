#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "compare/plot_tally.h"
#include "state/program_state.h"

// What the program plotted for a shape, each plot with what a comparison
// needs of its reason: which record (and segment) made it, which circle
// pass it belongs to, and the decision values a learner may give for it.
// The tools a comparison tells apart; the others are all alike to it.
enum class Tool : unsigned char { OTHER, LINE, POLYLINE, RECTANGLE, CIRCLE, ELLIPSE, DDA };

struct QuorlPlot {
    int x = 0, y = 0;
    int shape = 0;          // the same for the plots of one record, one segment of a polyline or one row
    int passY = 0;          // a circle pass's y
    // A circle's pass x, or an ellipse's step counted from 0 in its shape:
    // plots that may come in any order; -1 elsewhere.
    long long pass = -1;
    // Tested before this plot (a line; an ellipse's step, as 4p, whole), or
    // at this pass (a circle).
    long long d = 0;
    Tool tool = Tool::OTHER;
    signed char point = 0; // a circle's symmetric point, 1 to 8; an ellipse's, 1 to 4
    char major = 0;         // a line's longer axis, 'x' or 'y'; an ellipse's region, '1', '2' or 'a' (an axis)
    bool hasD = false, tie = false;
    bool first = false;     // a line's first pixel, which no decision chose
    // A circle's d in the midpoint form most handouts use: d = 2p + 1.
    long long p() const { return (d - 1) / 2; }
    bool lineLike() const { return tool == Tool::LINE || tool == Tool::POLYLINE || tool == Tool::RECTANGLE; }
};

// What a shape was drawn from: the record's place (0, 0 for the user's
// input) and, for a polyline's segment or a DDA line, the points it was
// given; an ellipse's centre (from) and radii (to).
struct QuorlShape {
    long long recordLine = 0, recordColumn = 0;
    bool segment = false;
    long long fromX = 0, fromY = 0, toX = 0, toY = 0;
};

// An ellipse's step, as offsets from the centre, for a plot of the shape.
inline long long ellipseStepX(const QuorlPlot& p, const QuorlShape& s) { return p.x > s.fromX ? p.x - s.fromX : s.fromX - p.x; }
inline long long ellipseStepY(const QuorlPlot& p, const QuorlShape& s) { return p.y > s.fromY ? p.y - s.fromY : s.fromY - p.y; }

// The tool of the mode the program draws in.
Tool toolOfMode(DrawMode mode);

// Whether a comparison reads the words of plots made in mode: always a
// circle's and an ellipse's (their passes and steps) and a DDA line's (its
// ends), a line's only where decision values are compared.
bool wordsWanted(DrawMode mode, bool values);

// How many pixels of each kind a comparison's summary names.
inline constexpr std::size_t FIRST_FEW = 5;

// Takes the plots of a replay one by one, with the tools' words for each
// where they were wanted ("tool=line d=-2 step=straight ..."): a million of
// them cost no more than tracing them, so the words are read in one pass.
// Every plot is counted, and the first ones kept, in whole groups (a
// circle's pass, or a plot alone): all of them up to KEPT_PLOTS, which the
// usual mistakes need to be named, and beyond that what lining up a list
// needs (a list of n pixels parts from the plotting within its first
// n + 1 groups).
inline constexpr std::size_t KEPT_PLOTS = std::size_t{1} << 20;

struct PlotCollector {
    std::vector<QuorlPlot> plots;   // the first plots, in whole groups
    std::vector<QuorlShape> shapes; // those of the plots kept
    long long total = 0;            // every plot made
    PlotTally tally;                // every plot's pixel
    void (*progress)(long long plots) = nullptr;  // told every so many plots, when given
    // Keeps what comparing lists of up to n pixels needs: KEPT_PLOTS or
    // twice n plots, and n + 2 groups at least (the last to look ahead
    // into); and the pixels first plotted that a summary of the rest may name.
    void keepFor(std::size_t n);
    // Whether every plot made was kept.
    bool whole() const { return static_cast<long long>(plots.size()) == total; }
    // Whether plots are still kept: the words of the others need not be read.
    bool keeping() const { return !full; }
    // A plot made in mode by the record at (line, column) (0, 0 for the
    // user's input), with its words or none.
    void take(int x, int y, long long line, long long column, DrawMode mode, std::string_view words);

private:
    std::size_t groups = 0, keepGroups = static_cast<std::size_t>(-1), keepPlots = static_cast<std::size_t>(-1);
    bool full = false;
};

// A plot as its words describe it, for one whose words were not read.
QuorlPlot plotFromWords(int x, int y, DrawMode mode, std::string_view words);

// The value of key in words, or "".
std::string wordOf(const std::string& words, const char* key);
