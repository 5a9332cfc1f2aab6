/*
 * Starts the program from a fresh state and, separately, replays a descriptor from a token reader
 * once the canvas is cleared.
 */
#include "replay/replay.h"

#include "events/window_events.h"
#include "canvas/pixel_grid.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "record/recorder.h"
#include "state/program_state.h"
#include "tools/tools.h"

void startProgram(int width, int height, int pixelSize, Convention convention) {
    // The reset comes first, since it would wipe the convention and allTools set below.
    programState = ProgramState{};
    programState.convention = convention;
    programState.allTools = true;
    setPointSize(programState.pixelSize);
    reshape(width, height);
    if (pixelSize != programState.pixelSize) keyboard('b', 0, 0);
}

void clearForReplay() {
    clearDrawing();
    canvasCleared();
}

bool replayOntoClearedCanvas(TokenReader& in) {
    clearForReplay();
    return playDescriptorFrom(in);
}
