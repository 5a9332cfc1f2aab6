#pragma once

#include <cstdio>
#include <string>

// Replays a descriptor file onto the canvas through the keyboard commands
// and the tool dispatcher, with the per-pixel delay suppressed. A file that
// cannot be opened is reported on standard output.
void playDescriptor(const std::string& path);

// Replays from a file already open, up to its end, an END record, an
// unreadable argument or a Q key that does not end the process.
void playDescriptorFile(std::FILE* file);
