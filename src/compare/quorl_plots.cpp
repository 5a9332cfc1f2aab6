/*
 * Turns the words a tool gives with a plot into a QuorlPlot, and gathers a replay's plots into
 * shapes and groups until enough are kept. PlotCollector::take counts the pixel first, has read
 * parse the words in one pass, then compares the result with the last plot and shape kept to see
 * what it begins. plotFromWords runs the same parser for a single plot, outside any collection.
 * Where limits are wanted, keepFor has to come before the first take, which tests them as it goes.
 */
#include "compare/quorl_plots.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/plot_reason.h"
#include "tools/ellipse_points.h"

std::string wordOf(const std::string& words, const char* key) { return reasonValue(words, key); }

namespace {

Tool toolNamed(std::string_view name) {
    if (name == "line") return Tool::LINE;
    if (name == "polyline") return Tool::POLYLINE;
    if (name == "rectangle") return Tool::RECTANGLE;
    if (name == "circle") return Tool::CIRCLE;
    if (name == "ellipse") return Tool::ELLIPSE;
    if (name == "dda") return Tool::DDA;
    return Tool::OTHER;
}

// A whole number at the start of text; 0 where there is none.
long long numberAt(std::string_view text) {
    // Reading stops at the first character that is not a digit, so "-17.75" gives -17 and "3,4"
    // gives 3; quartersAt and pairAt rely on this.
    long long value = 0;
    size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return !text.empty() && text[0] == '-' ? -value : value;
}

// An ellipse's p, a whole number of quarters ("-17.75"), as 4p.
long long quartersAt(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    const long long whole = numberAt(text), quarter = fraction == "25" ? 1 : fraction == "5" ? 2 : fraction == "75" ? 3 : 0;
    const long long size = (whole < 0 ? -whole : whole) * 4 + quarter;
    // The sign comes from the text and not from whole, because "-0.25" has a whole part of 0: size
    // is 1 and the result -1. For "-17.75" size is 17 * 4 + 3 = 71, so the result is -71.
    return !text.empty() && text[0] == '-' ? -size : size;
}

// "x,y" as two numbers.
void pairAt(std::string_view text, long long& x, long long& y) {
    x = numberAt(text);
    const size_t comma = text.find(',');
    y = comma == std::string_view::npos ? 0 : numberAt(text.substr(comma + 1));
}

}  // namespace

Tool toolOfMode(DrawMode mode) {
    switch (mode) {
        case MODE_LINE: return Tool::LINE;
        case MODE_POLYLINE: return Tool::POLYLINE;
        case MODE_RECTANGLE: return Tool::RECTANGLE;
        case MODE_CIRCLE: return Tool::CIRCLE;
        case MODE_ELLIPSE: return Tool::ELLIPSE;
        case MODE_DDA: return Tool::DDA;
        default: return Tool::OTHER;
    }
}

bool wordsWanted(DrawMode mode, bool values) {
    const Tool tool = toolOfMode(mode);
    return tool == Tool::CIRCLE || tool == Tool::ELLIPSE || tool == Tool::DDA || (values && tool != Tool::OTHER);
}

namespace {

// The plot, and the shape it belongs to, as its words say.
QuorlPlot read(int x, int y, DrawMode mode, std::string_view words, QuorlShape& from) {
    QuorlPlot plot;
    plot.x = x, plot.y = y;
    plot.tool = toolOfMode(mode);
    bool hasFrom = false, hasTo = false;
    long long stepX = 0, stepY = 0, rx = 0, ry = 0;
    forEachReasonWord(words, [&](std::string_view key, std::string_view value) {
        // Worked out anew for each word, since a tool word may change plot.tool: x, y and p mean
        // something else for an ellipse, so the tool must be known before they come.
        const bool ellipse = plot.tool == Tool::ELLIPSE;
        if (key == "tool") plot.tool = toolNamed(value);
        else if (key == "d") plot.hasD = true, plot.d = numberAt(value);
        else if (ellipse && key == "p") plot.hasD = true, plot.d = quartersAt(value);
        else if (ellipse && key == "region") plot.major = value.empty() ? 0 : value[0];
        else if (ellipse && key == "x") stepX = numberAt(value);
        else if (ellipse && key == "y") stepY = numberAt(value);
        else if (ellipse && key == "rx") rx = numberAt(value);
        else if (ellipse && key == "ry") ry = numberAt(value);
        else if (key == "x") plot.pass = numberAt(value);
        else if (key == "y") plot.passY = static_cast<int>(numberAt(value));
        else if (key == "point") plot.point = static_cast<signed char>(numberAt(value));
        else if (key == "major") plot.major = value == "y" ? 'y' : 'x';
        else if (key == "from") hasFrom = true, pairAt(value, from.fromX, from.fromY);
        else if (key == "to") hasTo = true, pairAt(value, from.toX, from.toY);
    });
    from.segment = hasFrom && hasTo && plot.tool == Tool::POLYLINE;
    // The centre is the pixel less its signed step: at x = 7, with a sign of -1 and a step of 3,
    // it is 10. Plots of one ellipse so agree on their centre, which lets take keep them in one
    // shape.
    if (plot.tool == Tool::ELLIPSE && plot.point >= 1 && plot.point <= 4) {
        const EllipsePoint& point = ELLIPSE_POINTS[plot.point - 1];
        from.fromX = x - point.signX * stepX, from.fromY = y - point.signY * stepY;
        from.toX = rx, from.toY = ry;
    }
    // d is 0 by default too, so a tie also needs hasD.
    plot.tie = plot.hasD && plot.d == 0;
    // The x and y words were stored as a pass whatever the tool, and here all but a circle lose
    // them. With -1 a plot makes a group alone; take then gives an ellipse's plot its step
    // instead.
    if (plot.tool != Tool::CIRCLE) plot.pass = -1, plot.passY = 0;
    // Without words a line's plot is taken as one its decisions chose.
    if (plot.lineLike()) plot.first = !words.empty() && !plot.hasD;
    return plot;
}

}  // namespace

QuorlPlot plotFromWords(int x, int y, DrawMode mode, std::string_view words) {
    QuorlShape ignored;
    return read(x, y, mode, words, ignored);
}

// For n = 10 the limits are 12 groups, 1048576 plots and 15 first pixels. Without this call the
// group and plot limits stay at their largest value.
void PlotCollector::keepFor(std::size_t n) {
    keepGroups = n + 2;
    keepPlots = std::max(KEPT_PLOTS, 2 * n);
    tally.firstSeenLimit = n + FIRST_FEW;
}

void PlotCollector::take(int x, int y, long long line, long long column, DrawMode mode, std::string_view words) {
    // The total and the tally come before the test of full, so they go on covering plots that are
    // no longer kept.
    ++total;
    if (progress && total % (1 << 16) == 0) progress(total);
    tally.count(x, y, programState.gridCols, programState.gridRows);
    if (full) return;
    QuorlShape from{line, column, false, 0, 0, 0, 0};
    QuorlPlot plot = read(x, y, mode, words, from);
    // A new record, or a new segment of a polyline or row of a rectangle,
    // begins a new shape.
    const QuorlShape* last = shapes.empty() ? nullptr : &shapes.back();
    // plots.back() is reached only when there is a last shape, and a shape is pushed only together
    // with a plot, so plots is not empty then.
    const bool begins = !last || last->recordLine != from.recordLine || last->recordColumn != from.recordColumn ||
                        last->fromX != from.fromX || last->fromY != from.fromY || plots.back().tool != plot.tool ||
                        (plot.lineLike() && plot.first);
    const int shape = begins ? static_cast<int>(shapes.size()) : static_cast<int>(shapes.size()) - 1;
    // An ellipse's plots of one step share its offsets from the centre: its
    // steps are counted in its shape.
    if (plot.tool == Tool::ELLIPSE) {
        const QuorlShape& s = begins ? from : shapes.back();
        const bool sameStep = !begins && ellipseStepX(plots.back(), s) == ellipseStepX(plot, s) &&
                              ellipseStepY(plots.back(), s) == ellipseStepY(plot, s);
        plot.pass = begins ? 0 : plots.back().pass + (sameStep ? 0 : 1);
    }
    // A plot alone, or the first of a circle's pass, begins a group.
    const QuorlPlot* before = plots.empty() ? nullptr : &plots.back();
    if (!before || plot.pass < 0 || before->pass != plot.pass || before->shape != shape) {
        // Tested only where a group begins, so the last group kept is whole, and both limits must
        // be reached. Returning before the shape is pushed leaves no shape without a plot.
        full = groups >= keepGroups && plots.size() >= keepPlots;
        if (full) return;
        ++groups;
    }
    if (begins) shapes.push_back(from);
    plot.shape = shape;
    plots.push_back(plot);
}
