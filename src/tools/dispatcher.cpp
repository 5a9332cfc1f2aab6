/*
 * Turns clicks and drags on the grid into calls to the current tool, whose table row says what
 * input it needs. Shapes of two points share the anchor in programState: a first click stores it,
 * a later one draws from it. Choosing a tool or clearing the drawing forgets the anchor, so no
 * shape starts from an outdated point.
 */
#include <cmath>
#include <string>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "state/program_state.h"
#include "tools/tool_table.h"
#include "tools/tools.h"

// The largest r with r * r <= n. The double estimate is corrected exactly,
// so the result equals the truncated root wherever doubles were exact.
static long long integerSquareRoot(unsigned __int128 n) {
    // The floating-point root may land on either side, so r is first lowered until its square
    // fits, then raised while the next one fits: 8 ends at 2.
    auto r = static_cast<unsigned long long>(std::sqrt(static_cast<long double>(n)));
    while (static_cast<unsigned __int128>(r) * r > n) --r;
    while (static_cast<unsigned __int128>(r + 1) * (r + 1) <= n) ++r;
    return static_cast<long long>(r);
}

long long circleRadius(int cx, int cy, int rimX, int rimY) {
    // Two 32-bit points can lie 2^33 apart: the squared distance needs more
    // than 64 bits and the radius more than 32.
    const long long dx = static_cast<long long>(rimX) - cx;
    const long long dy = static_cast<long long>(rimY) - cy;
    const auto squared = static_cast<unsigned __int128>(static_cast<__int128>(dx) * dx) +
                         static_cast<unsigned __int128>(static_cast<__int128>(dy) * dy);
    return integerSquareRoot(squared);
}

static void setAnchor(int x, int y) {
    programState.anchorX = x;
    programState.anchorY = y;
    programState.anchorPending = true;
}

static std::string at(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

void chooseTool(DrawMode mode) {
    programState.drawMode = mode;
    programState.anchorPending = false;
}

void clearDrawing() {
    clearCanvas();
    programState.anchorPending = false;
}

void handleClick(int x, int y) {
    ProgramState& s = programState;
    const ToolRow& tool = toolOf(s.drawMode);
    const bool pending = s.anchorPending;
    switch (tool.input) {
        case ToolInput::CLICK:
            if (tool.atClick) return tool.atClick(x, y);
            // The point: the click's own grid pixel.
            if (reasonsWanted()) explainNextPlot(tool.name, reasonWord("click", at(x, y)));
            setPixel(x, y, s.currentColor);
            break;
        case ToolInput::TWO_CLICKS:
        case ToolInput::CENTRE_CORNER:
            // The first click returns here, before the reset below that would drop the anchor
            // again; after the second click, a third starts a new shape.
            if (!pending) return setAnchor(x, y);
            tool.between(s.anchorX, s.anchorY, x, y);
            s.anchorPending = false;
            break;
        case ToolInput::CENTRE_RIM:
            if (!pending) return setAnchor(x, y);
            tool.around(s.anchorX, s.anchorY, circleRadius(s.anchorX, s.anchorY, x, y));
            s.anchorPending = false;
            break;
        case ToolInput::CHAIN:
            if (reasonsTracked())
                setReasonContext(std::string("tool=") + tool.name + reasonWord("from", at(s.anchorX, s.anchorY)) +
                                 reasonWord("to", at(x, y)));
            if (pending) tool.between(s.anchorX, s.anchorY, x, y);
            if (reasonsTracked()) setReasonContext("");
            // This click becomes the next segment's start, so clicks A, B, C draw A to B, then B
            // to C.
            setAnchor(x, y);
            break;
    }
}

void handleDrag(int x, int y) {
    const ToolRow& tool = toolOf(programState.drawMode);
    // A row with drags set must supply atClick, as it is called unchecked.
    if (tool.drags) tool.atClick(x, y);
}
