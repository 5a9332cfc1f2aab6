#include "app/command_line.h"

#include <cstring>

const char* const HELP_TEXT =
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
    "GLUT's own options (-display, -geometry, ...) are passed to GLUT.\n"
    "Exit status: 1 after the Q key; 2 for a wrong option or a FILE that\n"
    "cannot be written.\n";

CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine c;
    c.forGlut.push_back(argv[0]);
    int i = 1;
    for (; i < argc && std::strncmp(argv[i], "--", 2) == 0; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            c.dashes = true;
            if (i + 1 < argc) c.descriptorAfterDashes = argv[i + 1];
            return c;
        }
        if (a == "--help") {
            c.help = true;
        } else if (a == "--version") {
            c.version = true;
        } else if (a == "--record" || a.rfind("--record=", 0) == 0) {
            if (a == "--record" && i + 1 >= argc) {
                c.error = "--record needs a file name";
                return c;
            }
            c.recordPath = a == "--record" ? argv[++i] : a.substr(9);
            c.record = true;
        } else {
            c.error = "unknown option " + a;
            return c;
        }
    }
    for (; i < argc; ++i) c.forGlut.push_back(argv[i]);
    return c;
}
