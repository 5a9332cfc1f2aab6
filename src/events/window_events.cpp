#include "events/window_events.h"

#include <GL/freeglut_std.h>

#include <cstdio>
#include <string>

#include "canvas/pixel_grid.h"
#include "descriptor/descriptor_player.h"
#include "record/recorder.h"
#include "state/console.h"
#include "state/program_state.h"
#include "tools/tools.h"

// Both divisions truncate toward zero, so up to pixelSize - 1 screen pixels
// left of (or above) the window still map to column (or row) 0. The row
// difference can exceed 32 bits for extreme y, hence the 64-bit arithmetic.
int gridColumnAt(int windowX) { return windowX / programState.pixelSize; }

int gridRowAt(int windowY) {
    const long long fromBottom = static_cast<long long>(programState.windowHeight) - 1 - windowY;
    return static_cast<int>(fromBottom / programState.pixelSize);
}

// With a recording, what was drawn by hand comes back after the descriptor,
// played as a descriptor is: a redisplay the user did not ask for (an
// expose, a resize) loses nothing, in the window or in the file.
static void redrawWhatWasDrawnByHand() {
    std::string records = drawnByHandToRedraw();
    if (records.empty()) return;
    std::FILE* in = fmemopen(records.data(), records.size(), "r");
    if (!in) return;
    playDescriptorFile(in);
    std::fclose(in);
}

void display() {
    clearDrawing();
    canvasCleared();
    redisplayStarts();
    if (programState.descriptorGiven && !descriptorIsTheRecording(programState.descriptorPath))
        playDescriptor(programState.descriptorPath);
    redrawWhatWasDrawnByHand();
    redisplayEnds();
}

void reshape(int width, int height) {
    consoleWrite("Screen resized to " + std::to_string(width) + " " + std::to_string(height) + "\n", true);
    ProgramState& s = programState;
    s.windowWidth = width;
    s.windowHeight = height;
    resizeCanvas(width, height);
    clearDrawing();
    fitGridToWindow(s);
    canvasCleared();
}

void mouse(int button, int state, int x, int y) {
    if (button != GLUT_LEFT_BUTTON) return;
    if (state == GLUT_DOWN) {
        click(gridColumnAt(x), gridRowAt(y));
        programState.leftButtonDown = true;
    } else {
        programState.leftButtonDown = false;
    }
}

void motion(int x, int y) {
    if (programState.leftButtonDown) drag(gridColumnAt(x), gridRowAt(y));
}
