#pragma once

#include <string>

#include "state/program_state.h"
#include "tools/reasons/said.h"

// How a tool takes its clicks: what the dispatcher keeps between them, what
// its record holds and how the player clicks it again.
enum class ToolInput {
    CLICK,       // each click draws at the grid pixel clicked: K x y
    TWO_CLICKS,  // the first click waits, the second draws from it: K x0 y0 x1 y1
    CENTRE_RIM,  // the first click is the centre, the second a rim point: K cx cy r
    CHAIN,       // each click after the first draws from the one before: K x0 y0 x1 y1 ..., on one line
    CENTRE_CORNER,  // the first click is the centre, the second a corner of its box: K cx cy rx ry
};

// Where a record's pixels can lie, for the checker to say when one shows none.
enum class ToolReach {
    PIXEL,   // the grid pixel given
    BOX,     // the box of its two points
    CIRCLE,  // the rim of its circle, which may enclose the canvas
    ELLIPSE,  // the rim of its ellipse, which may enclose the canvas
    SEED,    // from a seed, which must lie on the grid
    DISC,    // the disc of the row's radius around its point
    JOINED,  // its corners join records on other lines: not judged alone
};

// One tool: everything the keys, the recorder, the player, the checker, the
// cursor and the page say of it. A new tool is a row of TOOL_TABLE, its
// DrawMode and its own file.
struct ToolRow {
    DrawMode mode;
    unsigned char key;        // lower case; the window takes either case
    const char* keyword;      // of its record
    const char* name;         // in its reasons (tool=) and the page
    const char* title;        // the page's button
    const char* listed;       // the page's list of keys: "P points"
    const char* described;    // the checker's "it selects the ... mode"
    const char* modeMessage;  // its key says so on the console
    int cursor;               // the window's mouse cursor, as GLUT numbers it
    ToolInput input;
    ToolReach reach;
    int radius;               // of a DISC
    bool drags;               // a drag draws as a click does
    const char* reasonWords;  // the words its reasons give after tool=, in their order
    ReasonExplainer explain;  // its words as the Reason panel says them (reasons/)
    ReasonSentence sentence;  // why it plotted there, in a sentence
    // What draws, as input says: at a click (none for the point, which the
    // dispatcher plots itself), between two points, or around a centre.
    void (*atClick)(int x, int y);
    void (*between)(int x0, int y0, int x1, int y1);
    void (*around)(int cx, int cy, long long r);
    // The window has it (its key, its record); the others only a program
    // started with programState.allTools draws, and the window passes over.
    bool inWindow = true;
};

extern const ToolRow TOOL_TABLE[];
extern const int TOOL_COUNT;

// The row of a mode (DrawMode counts the rows).
const ToolRow& toolOf(DrawMode mode);

// Whether this program draws the tool: the window only its own.
bool toolDrawn(const ToolRow& tool);

// The row whose key is key, in either case, among the tools this program
// draws (or all, for a checker that tells what the window passes over);
// nullptr for other keys.
const ToolRow* toolForKey(unsigned char key, bool anyProgram = false);

// The row of a tool's name, as its reasons give it; nullptr for others.
const ToolRow* toolNamed(const std::string& name);

// The numbers a tool's record takes (a CHAIN's first pair; more pairs may
// follow on its line).
int recordArguments(const ToolRow& tool);

// The mode as the tools' words name it: "point", "line", ... "airbrush".
inline const char* modeName(DrawMode mode) { return toolOf(mode).name; }
