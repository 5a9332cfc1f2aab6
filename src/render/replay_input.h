#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "render/options.h"
#include "state/color.h"

// Replays the descriptor from file onto a fresh in-memory window, in the
// window the options name or the one a recording was drawn in, telling
// onPlot of every plot (after started, once the canvas is blank); 0, or 2,
// said, when it could not be read whole or names a window beyond the
// limits.
int replay(std::FILE* file, const std::string& name, const Options& o,
           const std::function<void(int, int, Color)>& onPlot, const std::function<void()>& started);
