/*
 * Sorts the arguments into a CommandLine in one pass from left to right: options GLUT knows are
 * queued for it, the program's own set fields, and the rest goes to takeDescriptor. Parsing opens
 * and prints nothing, so the caller acts on the result. When it returns false, the fields set
 * before the bad argument stay set.
 */
#include "app/command_line.h"

#include <cstring>

#include "state/program_state.h"

const std::string HELP_TEXT =
    "Usage: quorl [--record FILE] [GLUT option]... [descriptor-file]\n"
    "Draws on a coarse pixel grid with seven tools; replays descriptor-file on\n"
    "every redisplay. The keys are listed when the program starts.\n"
    "\n"
    "  --record FILE   keep in FILE, after every action, a descriptor that\n"
    "                  redraws the canvas as it is (quorl-render FILE -o x.png)\n"
    "  --help          this text\n"
    "  --version       the version\n"
    "  --              the next argument is the descriptor file\n"
    "\n"
    "GLUT's own options (-display NAME, -sync, ...) go to GLUT, before or after\n"
    "quorl's; the window always opens at " + std::to_string(DEFAULT_WINDOW_WIDTH) + "x" +
    std::to_string(DEFAULT_WINDOW_HEIGHT) + ".\n"
    "Exit status: 1 after the Q key; 0 when the window is closed; 2 for a wrong\n"
    "option or a FILE that cannot take a recording.\n";

namespace {

// GLUT's options, as its initialisation takes them out of the command line.
bool glutOptionWithValue(const char* a) { return !std::strcmp(a, "-display") || !std::strcmp(a, "-geometry"); }
bool glutFlag(const char* a) {
    for (const char* flag : {"-direct", "-indirect", "-iconic", "-gldebug", "-sync"})
        if (!std::strcmp(a, flag)) return true;
    return false;
}

void takeDescriptor(CommandLine& c, char* argument) {
    // A flag decides, not an empty path, so an empty argument still counts as the descriptor and
    // the next one goes to GLUT's list.
    if (c.descriptorGiven) {
        c.forGlut.push_back(argument);  // ignored, as GLUT leaves it
        return;
    }
    c.descriptor = argument;
    c.descriptorGiven = true;
}

}  // namespace

bool parseCommandLine(int argc, char** argv, CommandLine& c, std::string& why) {
    // glutInit reads this list as an argv, so the program name must come first.
    c.forGlut.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            // Whatever follows that argument is dropped, and a trailing -- is accepted without a
            // descriptor.
            if (i + 1 < argc) takeDescriptor(c, argv[i + 1]);
            return true;
        }
        // GLUT's names are tested before the bare arguments, or -sync would be taken as the
        // descriptor.
        if (glutOptionWithValue(argv[i])) {
            c.forGlut.push_back(argv[i]);
            if (i + 1 < argc) c.forGlut.push_back(argv[++i]);  // without one, GLUT says what is missing
        } else if (glutFlag(argv[i])) {
            c.forGlut.push_back(argv[i]);
        } else if (a.rfind("--", 0) != 0) {
            takeDescriptor(c, argv[i]);
        } else if (a == "--help") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--record" || a.rfind("--record=", 0) == 0) {
            if (a == "--record" && i + 1 >= argc) {
                why = "--record needs a file name";
                return false;
            }
            // The prefix --record= is 9 characters long, so --record=a.desc leaves a.desc. The
            // spaced form takes the next argument whatever it looks like.
            c.recordPath = a == "--record" ? argv[++i] : a.substr(9);
            c.record = true;
        } else {
            why = "unknown option " + a;
            return false;
        }
    }
    return true;
}
