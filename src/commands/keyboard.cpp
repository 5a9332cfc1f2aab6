#include "commands/keyboard.h"

#include <string>

#include "canvas/pixel_grid.h"
#include "state/console.h"
#include "state/program_state.h"

static void selectMode(DrawMode mode, const char* message) {
    consoleWrite(message);
    programState.drawMode = mode;
    programState.anchorPending = false;
}

static void togglePixelSize() {
    ProgramState& s = programState;
    s.pixelSize = s.pixelSize == 2 ? 8 : 2;
    setPointSize(s.pixelSize);
    clearCanvas();
    s.anchorPending = false;
    s.gridCols = s.windowWidth / s.pixelSize;
    s.gridRows = s.windowHeight / s.pixelSize;
    consoleWrite("Pixel size now: " + std::to_string(s.pixelSize) + "\n", true);
}

static void toggleDelay() {
    programState.delayEnabled = !programState.delayEnabled;
    consoleWrite(programState.delayEnabled ? "Pixel delay ON\n" : "Pixel delay OFF\n");
}

void keyboard(unsigned char key, int, int) {
    if (key >= '0' && key <= '9') {
        programState.currentColor = palette[key - '0'];
        return;
    }
    if (key >= 'A' && key <= 'Z') key = static_cast<unsigned char>(key - 'A' + 'a');
    switch (key) {
        case 'a': selectMode(MODE_AIRBRUSH, "Airbrush mode\n"); break;
        case 'b': togglePixelSize(); break;
        case 'c': selectMode(MODE_CIRCLE, "Circle mode\n"); break;
        case 'd': toggleDelay(); break;
        case 'f': selectMode(MODE_FLOODFILL, "Floodfill mode\n"); break;
        case 'l': selectMode(MODE_LINE, "Line mode\n"); break;
        case 'p': selectMode(MODE_POINT, "Point mode\n"); break;
        case 'q': quitProgram(); break;
        case 'r': selectMode(MODE_RECTANGLE, "Rectangle mode\n"); break;
        case 'x':
            clearCanvas();
            programState.anchorPending = false;
            break;
        case 'y': selectMode(MODE_POLYLINE, "Polyline mode\n"); break;
        default: break;
    }
}
