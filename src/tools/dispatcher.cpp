#include <cmath>
#include <string>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "state/program_state.h"
#include "tools/tools.h"

// The largest r with r * r <= n. The double estimate is corrected exactly,
// so the result equals the truncated root wherever doubles were exact.
static long long integerSquareRoot(unsigned __int128 n) {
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

void handleClick(int x, int y) {
    ProgramState& s = programState;
    const bool pending = s.anchorPending;
    switch (s.drawMode) {
        case MODE_POINT:
            if (reasonsWanted()) explainNextPlot("point", reasonWord("click", std::to_string(x) + "," + std::to_string(y)));
            setPixel(x, y, s.currentColor);
            break;
        case MODE_FLOODFILL: floodFill(x, y); break;
        case MODE_AIRBRUSH: airbrush(x, y); break;
        case MODE_LINE:
            if (!pending) return setAnchor(x, y);
            drawLine(s.anchorX, s.anchorY, x, y);
            s.anchorPending = false;
            break;
        case MODE_CIRCLE:
            if (!pending) return setAnchor(x, y);
            drawCircle(s.anchorX, s.anchorY, circleRadius(s.anchorX, s.anchorY, x, y));
            s.anchorPending = false;
            break;
        case MODE_POLYLINE:
            if (reasonsTracked())
                setReasonContext("tool=polyline" + reasonWord("from", std::to_string(s.anchorX) + "," +
                                                                          std::to_string(s.anchorY)) +
                                 reasonWord("to", std::to_string(x) + "," + std::to_string(y)));
            if (pending) drawLine(s.anchorX, s.anchorY, x, y);
            if (reasonsTracked()) setReasonContext("");
            setAnchor(x, y);
            break;
        case MODE_RECTANGLE:
            if (!pending) return setAnchor(x, y);
            fillRectangle(s.anchorX, s.anchorY, x, y);
            s.anchorPending = false;
            break;
    }
}

void handleDrag(int x, int y) {
    if (programState.drawMode == MODE_AIRBRUSH) airbrush(x, y);
}
