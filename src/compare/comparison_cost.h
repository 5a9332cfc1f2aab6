#pragma once

#include <string>

// What a comparison may take of memory, found before it starts, so that one
// that would pass what the program has is refused instead of ending it: the
// list's text and its pixels, the plots kept to line it up, and the tally
// of every plot (comparison.h). An upper bound, not a measure.
double comparisonBytes(double listBytes, double plots, double gridArea);

// Bytes a comparison needs, those the program has left, and the most it
// may ever use.
struct MemoryRoom {
    double need = 0, room = 0, most = 0;
};

// Why such a comparison is refused, with the figures in MB; "" when it fits.
std::string memoryRefusal(const MemoryRoom& m);
