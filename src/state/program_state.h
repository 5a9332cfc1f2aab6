#pragma once

#include <array>
#include <string>

#include "state/color.h"

enum DrawMode {
    MODE_POINT = 0,
    MODE_LINE = 1,
    MODE_CIRCLE = 2,
    MODE_POLYLINE = 3,
    MODE_RECTANGLE = 4,
    MODE_FLOODFILL = 5,
    MODE_AIRBRUSH = 6,
    MODE_ELLIPSE = 7,
    MODE_DDA = 8,
};

extern const char* const USAGE_TEXT;

// The window quorl opens at; the renderer and the page start there too.
inline constexpr int DEFAULT_WINDOW_WIDTH = 640, DEFAULT_WINDOW_HEIGHT = 480;

// The two grid pixel sizes, the small one first: B switches between them.
inline constexpr int PIXEL_SIZES[2] = {2, 8};
inline constexpr int otherPixelSize(int size) { return size == PIXEL_SIZES[0] ? PIXEL_SIZES[1] : PIXEL_SIZES[0]; }
inline constexpr bool isPixelSize(int size) { return size == PIXEL_SIZES[0] || size == PIXEL_SIZES[1]; }

// Where course books differ on a line, and which way quorl goes: the step
// a decision value of 0 takes (a circle's p = 0 too), and the end a line is
// walked from. quorl-render and the page may choose them; the window never
// does, and keeps the first of each.
enum class TieRule : unsigned char { DIAGONAL, STRAIGHT };
// LAST, the second point given, no one chooses: a comparison walks the lines
// from it too, to see which end a learner's list walked from.
enum class LineStart : unsigned char { LEFT, FIRST, LAST };
struct Convention {
    TieRule tie = TieRule::DIAGONAL;
    LineStart start = LineStart::LEFT;
};
inline bool operator==(Convention a, Convention b) { return a.tie == b.tie && a.start == b.start; }
inline bool operator!=(Convention a, Convention b) { return !(a == b); }

// Everything the program knows between two callbacks, besides the frame
// buffer itself.
struct ProgramState {
    std::string windowTitle = "KAVRIN QUORL: <your name here>";
    std::string usageText = USAGE_TEXT;
    int pixelSize = PIXEL_SIZES[0];  // one of PIXEL_SIZES
    int windowHeight = DEFAULT_WINDOW_HEIGHT;
    int windowWidth = DEFAULT_WINDOW_WIDTH;
    // Whole grid pixels in the window: set by fitGridToWindow alone.
    int gridCols = 0;
    int gridRows = 0;
    Color currentColor = BLACK;
    DrawMode drawMode = MODE_POINT;
    bool anchorPending = false;  // anchorX/anchorY hold a first click
    int anchorX = 0;
    int anchorY = 0;
    bool delayEnabled = false;
    bool descriptorGiven = false;
    std::string descriptorPath;
    bool replayingDescriptor = false;  // suppresses the per-pixel delay
    bool leftButtonDown = false;       // pressed inside the window, not yet released
    bool quitRequested = false;        // Q pressed where it does not end the process
    Convention convention;             // the tools' choices where course books differ
    // Started to draw every tool (quorl-render, the page): the window's own
    // and those it never had, whose keys and records the window passes over.
    bool allTools = false;
};

extern ProgramState programState;

// The grid's columns and rows after the window or the pixel size changed.
void fitGridToWindow(ProgramState& s);

// How long the window waits after a plot while the delay is on: longer for
// big grid pixels, so that each can be seen.
inline double pixelDelaySeconds(int pixelSize) { return pixelSize == PIXEL_SIZES[1] ? 0.05 : 0.005; }
inline int pixelDelayMilliseconds(int pixelSize) { return static_cast<int>(pixelDelaySeconds(pixelSize) * 1000 + 0.5); }

// Colours selected by the digit keys.
extern const std::array<Color, 10> palette;

// What the Q key does. Each program links one body of its own: the window
// exits with status 1 (app/quit.cpp); the renderer, the page and the fuzzer,
// which have no window to close, set quitRequested, which ends a replay.
void quitProgram();
