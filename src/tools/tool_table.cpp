/*
 * Holds the one table that describes every drawing tool, and the lookups that find a row by mode,
 * key or name. A mode is used directly as an index, so rows must stand in the order of DrawMode's
 * values, while keys and names are searched from the top and the first match wins. Lookup by key
 * also depends on programState.allTools, which can hide the rows whose last field is false. Rows
 * that leave that field out belong to the window.
 */
#include "tools/tool_table.h"

// Only GLUT's cursor numbers, never a call: the table is the same in every
// program, with a window or without.
#include <GL/freeglut_std.h>

#include <cctype>

#include "tools/tools.h"

// The usage text (state/program_state.cpp) lists the window's keys as the
// window has always printed them; these rows are what everything else reads.
const ToolRow TOOL_TABLE[] = {
    {MODE_POINT, 'p', "P", "point", "Point", "points", "point", "Point mode\n", GLUT_CURSOR_CROSSHAIR,
     ToolInput::CLICK, ToolReach::PIXEL, 0, false, "click", explainPoint, pointSentence, nullptr, nullptr, nullptr},
    {MODE_LINE, 'l', "L", "line", "Line", "lines", "line", "Line mode\n", GLUT_CURSOR_TOP_LEFT_CORNER,
     ToolInput::TWO_CLICKS, ToolReach::BOX, 0, false, "major d step inc_straight inc_diagonal i tie start", explainLine,
     lineSentence, nullptr, drawLine,
     nullptr},
    {MODE_CIRCLE, 'c', "C", "circle", "Circle", "circles", "circle", "Circle mode\n", GLUT_CURSOR_CYCLE,
     ToolInput::CENTRE_RIM, ToolReach::CIRCLE, 0, false, "x y d p point moves_y tie", explainCircle, circleSentence,
     nullptr, nullptr, drawCircle},
    {MODE_POLYLINE, 'y', "Y", "polyline", "Polyline", "polylines", "polyline", "Polyline mode\n",
     GLUT_CURSOR_LEFT_RIGHT, ToolInput::CHAIN, ToolReach::JOINED, 0, false,
     "from to major d step inc_straight inc_diagonal i tie start", explainPolyline, lineSentence, nullptr, drawLine, nullptr},
    {MODE_RECTANGLE, 'r', "R", "rectangle", "Rectangle", "rectangles", "rectangle", "Rectangle mode\n",
     GLUT_CURSOR_BOTTOM_LEFT_CORNER, ToolInput::TWO_CLICKS, ToolReach::BOX, 0, false,
     "row major d step inc_straight inc_diagonal i tie start", explainRectangle, rectangleSentence, nullptr, fillRectangle,
     nullptr},
    {MODE_FLOODFILL, 'f', "F", "fill", "Fill", "fill", "flood-fill", "Floodfill mode\n", GLUT_CURSOR_INFO,
     ToolInput::CLICK, ToolReach::SEED, 0, false, "seed replaced waiting pushed run", explainFill, fillSentence,
     floodFill, nullptr, nullptr},
    {MODE_AIRBRUSH, 'a', "A", "airbrush", "Airbrush", "airbrush", "airbrush", "Airbrush mode\n", GLUT_CURSOR_SPRAY,
     ToolInput::CLICK, ToolReach::DISC, AIRBRUSH_RADIUS, true, "distance weight read wrote", explainAirbrush,
     airbrushSentence, airbrush, nullptr, nullptr},
    {MODE_ELLIPSE, 'e', "ELLIPSE", "ellipse", "Ellipse", "ellipses", "ellipse", "Ellipse mode\n", GLUT_CURSOR_CYCLE,
     ToolInput::CENTRE_CORNER, ToolReach::ELLIPSE, 0, false,
     "rx ry region k p step x y two_ry2_x two_rx2_y point", explainEllipse, ellipseSentence, nullptr,
     ellipseToCorner, nullptr, false},
    {MODE_DDA, 'g', "DDA", "dda", "DDA line", "DDA lines", "DDA line", "DDA line mode\n",
     GLUT_CURSOR_TOP_LEFT_CORNER, ToolInput::TWO_CLICKS, ToolReach::BOX, 0, false, "i steps x y x_inc y_inc from to",
     explainDda, ddaSentence, nullptr, drawDdaLine, nullptr, false},
};

// Taken from the array itself, so a new row is counted without a change here.
const int TOOL_COUNT = static_cast<int>(sizeof TOOL_TABLE / sizeof TOOL_TABLE[0]);

// The range is tested before the row is read, and the row's own mode is then compared with the
// index. A row out of order therefore yields the point's row instead of another tool's.
const ToolRow& toolOf(DrawMode mode) {
    // DrawMode counts the rows in their order; anything else is a point.
    return mode >= 0 && mode < TOOL_COUNT && TOOL_TABLE[mode].mode == mode ? TOOL_TABLE[mode] : TOOL_TABLE[0];
}

// Reads allTools at each call, so the answer follows the setting as it stands then.
bool toolDrawn(const ToolRow& tool) { return tool.inWindow || programState.allTools; }

// With allTools off, 'G' finds the DDA row only if anyProgram is true; otherwise the result is
// nullptr, as for a key no tool has.
const ToolRow* toolForKey(unsigned char key, bool anyProgram) {
    const int lower = std::tolower(key);
    for (const ToolRow& tool : TOOL_TABLE)
        if (tool.key == lower && (anyProgram || toolDrawn(tool))) return &tool;
    return nullptr;
}

const ToolRow* toolNamed(const std::string& name) {
    for (const ToolRow& tool : TOOL_TABLE)
        if (name == tool.name) return &tool;
    return nullptr;
}

// A CHAIN counts only its first x y pair here, so a reader of its record must handle the further
// pairs itself. The 4 of CENTRE_CORNER is a centre and two radii, not two points.
int recordArguments(const ToolRow& tool) {
    switch (tool.input) {
        case ToolInput::CLICK:
        case ToolInput::CHAIN: return 2;
        case ToolInput::CENTRE_RIM: return 3;
        case ToolInput::TWO_CLICKS:
        case ToolInput::CENTRE_CORNER: return 4;
    }
    // Reached only by a value outside the enumerators; a new ToolInput needs its own case above,
    // or its records are taken to hold two numbers.
    return 2;
}
