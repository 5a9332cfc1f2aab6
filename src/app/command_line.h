#pragma once

#include <string>
#include <vector>

// quorl's own options come first and start with "--"; what follows them is
// handed to GLUT as before (its X options such as -display or -geometry),
// and the first argument GLUT leaves is the descriptor. After "--" the next
// argument is the descriptor whatever it looks like.
struct CommandLine {
    bool help = false, version = false;
    std::string recordPath;
    bool record = false;
    std::string error;                // an option that is not known, or lacks its value
    std::vector<char*> forGlut;       // the program name and what follows the options
    std::string descriptorAfterDashes;
    bool dashes = false;
};

CommandLine parseCommandLine(int argc, char** argv);

extern const char* const HELP_TEXT;
