// What the Q key does in the window: the program ends, status 1. The
// programs without a window link replay/replay_quit.cpp instead.
#include <cstdlib>

#include "state/program_state.h"

void quitProgram() { std::exit(1); }
