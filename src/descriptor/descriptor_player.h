#pragma once

#include <string>

// Replays a descriptor file onto the canvas through the keyboard commands
// and the tool dispatcher, with the per-pixel delay suppressed. A file that
// cannot be opened is reported on standard output.
void playDescriptor(const std::string& path);
