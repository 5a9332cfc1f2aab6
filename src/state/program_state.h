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
};

extern const char* const USAGE_TEXT;

// Everything the program knows between two callbacks, besides the frame
// buffer itself.
struct ProgramState {
    std::string windowTitle = "KAVRIN QUORL: <your name here>";
    std::string usageText = USAGE_TEXT;
    int pixelSize = 2;  // only 2 and 8 occur
    int windowHeight = 480;
    int windowWidth = 640;
    int gridCols = 0;  // windowWidth / pixelSize
    int gridRows = 0;  // windowHeight / pixelSize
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
};

extern ProgramState programState;

// The mode as the tools' words name it: "point", "line", ... "airbrush".
const char* modeName(DrawMode mode);

// How long the window waits after a plot while the delay is on: longer for
// big grid pixels, so that each can be seen.
inline double pixelDelaySeconds(int pixelSize) { return pixelSize == 8 ? 0.05 : 0.005; }

// Colours selected by the digit keys.
extern const std::array<Color, 10> palette;

// What the Q key does: the window program exits with status 1 (quit.cpp);
// a headless build links its own version, which sets quitRequested.
void quitProgram();
