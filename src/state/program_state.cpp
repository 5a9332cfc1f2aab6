/*
 * Holds the one ProgramState that the tools and replay code share, with the usage text, the digit
 * colours and the grid size calculation.
 */
#include "state/program_state.h"

const char* const USAGE_TEXT =
    "Usage: quorl <filename>\n"
    "  <filename> for an descriptor file (to draw an image)\n"
    "\n"
    "QUORL Controls:\n"
    "  Modes:\n"
    "    'P' points \n"
    "    'L' lines \n"
    "    'C' circles \n"
    "    'Y' polylines \n"
    "    'R' rectangles\n"
    "    'F' floodfill\n"
    "    'A' airbrush\n"
    "  \n"
    "  Change color:\n"
    "    [0-9]\n"
    "  \n"
    "  Other Controls:\n"
    "    'X' clear screen\n"
    "    'B' toggle pixel size (big or small)\n"
    "    'D' toggle draw delay\n"
    "    'Q' quit\n";

ProgramState programState;

// Slots 5 to 9 repeat white, so every digit indexes a colour.
const std::array<Color, 10> palette = {WHITE, BLACK, RED,   GREEN, BLUE,
                                       WHITE, WHITE, WHITE, WHITE, WHITE};

void fitGridToWindow(ProgramState& s) {
    // Division drops a partial pixel: 645 / 8 gives 80 columns.
    s.gridCols = s.windowWidth / s.pixelSize;
    s.gridRows = s.windowHeight / s.pixelSize;
}
