// What the Q key does where there is no window to close (the renderer, the
// page): it ends the replay, not the program. The window links app/quit.cpp
// instead.
#include "state/program_state.h"

void quitProgram() { programState.quitRequested = true; }
