#pragma once

#include <string>
#include <vector>

// quorl's own options start with "--" and may stand before or after GLUT's
// single-dash ones (-display NAME, -sync, ...), which go to GLUT. The first
// other argument is the descriptor; after "--" the next argument is the
// descriptor whatever it looks like.
struct CommandLine {
    bool help = false, version = false;
    std::string recordPath;
    bool record = false;
    std::vector<char*> forGlut;  // the program name, GLUT's options and any surplus arguments
    std::string descriptor;
    bool descriptorGiven = false;
};

// False, with why (an option that is not known, or lacks its value).
bool parseCommandLine(int argc, char** argv, CommandLine& line, std::string& why);

extern const std::string HELP_TEXT;
