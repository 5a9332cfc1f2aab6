#include <cstdlib>

#include "app/program_state.h"

void quitProgram() { std::exit(1); }
