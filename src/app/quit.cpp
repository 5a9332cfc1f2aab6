#include <cstdlib>

#include "state/program_state.h"

void quitProgram() { std::exit(1); }
