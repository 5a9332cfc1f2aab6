#pragma once

#include <string>
#include <vector>

#include "record/record_header.h"
#include "render/animation.h"
#include "state/program_state.h"

// quorl-render's command line.
struct Options {
    std::vector<std::string> descriptors;  // one, or several with --check; "-" is standard input
    std::string output;                    // -o: the PNG; "-" is standard output
    bool haveOutput = false;
    int width = DEFAULT_WINDOW_WIDTH, height = DEFAULT_WINDOW_HEIGHT, pixelSize = PIXEL_SIZES[0];
    bool windowGiven = false;  // --size or --pixel-size: a recording's own window is not used
    std::string animation;                 // --animate: a .gif or .webp of the plotting
    bool haveAnimation = false;
    Pace pace;                             // as wished; settled once the replay's length is known
    std::string paceOption;                // the first option given that only an animation takes
    bool check = false, trace = false, verbose = false;
    bool compare = false, brief = false;  // --compare: descriptors[0] is the shape, the rest learners' lists
    bool explain = false;  // --trace says why each pixel is plotted
    long long maxFindings = 1000;  // per file; 0 shows them all
    Convention convention;         // --tie, --start: how the tools walk where course books differ
    bool conventionGiven = false;
    bool help = false, version = false;
};

// Fills options from argv; false, with what is wrong in a user's words,
// when they are not sound.
bool parseOptions(int argc, char** argv, Options& options, std::string& why);

// WIDTHxHEIGHT, each a plain decimal number from 1 to MAX_WINDOW_SIDE.
bool parseSize(const std::string& text, int& width, int& height);

// A plain decimal number from 0 to max, nothing else: no sign, no spaces.
bool parseCount(const std::string& text, long long max, long long& value);
