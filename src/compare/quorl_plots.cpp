#include "compare/quorl_plots.h"

#include <algorithm>
#include <cstdlib>

#include "canvas/plot_reason.h"

std::string wordOf(const std::string& words, const char* key) { return reasonValue(words, key); }

namespace {

Tool toolNamed(std::string_view name) {
    if (name == "line") return Tool::LINE;
    if (name == "polyline") return Tool::POLYLINE;
    if (name == "rectangle") return Tool::RECTANGLE;
    if (name == "circle") return Tool::CIRCLE;
    return Tool::OTHER;
}

// A whole number at the start of text; 0 where there is none.
long long numberAt(std::string_view text) {
    long long value = 0;
    size_t i = text.size() > 0 && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
    return !text.empty() && text[0] == '-' ? -value : value;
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
        default: return Tool::OTHER;
    }
}

bool wordsWanted(DrawMode mode, bool values) {
    const Tool tool = toolOfMode(mode);
    return tool == Tool::CIRCLE || (values && tool != Tool::OTHER);
}

namespace {

// The plot, and the shape it belongs to, as its words say.
QuorlPlot read(int x, int y, DrawMode mode, std::string_view words, QuorlShape& from) {
    QuorlPlot plot;
    plot.x = x, plot.y = y;
    plot.tool = toolOfMode(mode);
    bool hasFrom = false, hasTo = false;
    forEachReasonWord(words, [&](std::string_view key, std::string_view value) {
        if (key == "tool") plot.tool = toolNamed(value);
        else if (key == "d") plot.hasD = true, plot.d = numberAt(value);
        else if (key == "x") plot.pass = numberAt(value);
        else if (key == "y") plot.passY = static_cast<int>(numberAt(value));
        else if (key == "point") plot.point = static_cast<signed char>(numberAt(value));
        else if (key == "major") plot.major = value == "y" ? 'y' : 'x';
        else if (key == "from") hasFrom = true, pairAt(value, from.fromX, from.fromY);
        else if (key == "to") hasTo = true, pairAt(value, from.toX, from.toY);
    });
    from.segment = hasFrom && hasTo;
    plot.tie = plot.hasD && plot.d == 0;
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

void PlotCollector::keepFor(std::size_t n) {
    keepGroups = n + 2;
    keepPlots = std::max(KEPT_PLOTS, 2 * n);
    tally.firstSeenLimit = n + FIRST_FEW;
}

void PlotCollector::take(int x, int y, long long line, long long column, DrawMode mode, std::string_view words) {
    ++total;
    tally.count(x, y, programState.gridCols, programState.gridRows);
    if (full) return;
    QuorlShape from{line, column, false, 0, 0, 0, 0};
    QuorlPlot plot = read(x, y, mode, words, from);
    // A new record, or a new segment of a polyline or row of a rectangle,
    // begins a new shape.
    const QuorlShape* last = shapes.empty() ? nullptr : &shapes.back();
    const bool begins = !last || last->recordLine != from.recordLine || last->recordColumn != from.recordColumn ||
                        last->fromX != from.fromX || last->fromY != from.fromY || plots.back().tool != plot.tool ||
                        (plot.lineLike() && plot.first);
    const int shape = begins ? static_cast<int>(shapes.size()) : static_cast<int>(shapes.size()) - 1;
    // A plot alone, or the first of a circle's pass, begins a group.
    const QuorlPlot* before = plots.empty() ? nullptr : &plots.back();
    if (!before || plot.pass < 0 || before->pass != plot.pass || before->shape != shape) {
        full = groups >= keepGroups && plots.size() >= keepPlots;
        if (full) return;
        ++groups;
    }
    if (begins) shapes.push_back(from);
    plot.shape = shape;
    plots.push_back(plot);
}
