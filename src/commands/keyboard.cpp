/*
 * Turns one key press into a change of programState or a call to the canvas and tools. Digits are
 * tried first, then the tool table, then the command letters, so a key the table claims never
 * reaches the commands.
 */
#include "commands/keyboard.h"

#include <string>

#include "canvas/pixel_grid.h"
#include "state/console.h"
#include "state/program_state.h"
#include "tools/tool_table.h"
#include "tools/tools.h"

static void selectTool(const ToolRow& tool) {
    consoleWrite(tool.modeMessage);
    chooseTool(tool.mode);
}

static void togglePixelSize() {
    ProgramState& s = programState;
    s.pixelSize = otherPixelSize(s.pixelSize);
    setPointSize(s.pixelSize);
    clearDrawing();
    // The state passed here already holds the new pixelSize.
    fitGridToWindow(s);
    consoleWrite("Pixel size now: " + std::to_string(s.pixelSize) + "\n", true);
}

static void toggleDelay() {
    programState.delayEnabled = !programState.delayEnabled;
    consoleWrite(programState.delayEnabled ? "Pixel delay ON\n" : "Pixel delay OFF\n");
}

void keyboard(unsigned char key, int, int) {
    if (key >= '0' && key <= '9') {
        // '7' picks palette[7], so the palette needs at least ten entries.
        programState.currentColor = palette[key - '0'];
        return;
    }
    if (const ToolRow* tool = toolForKey(key)) return selectTool(*tool);
    // Folded only after the table lookup, which therefore sees the key's case as typed.
    if (key >= 'A' && key <= 'Z') key = static_cast<unsigned char>(key - 'A' + 'a');
    switch (key) {
        case 'b': togglePixelSize(); break;
        case 'd': toggleDelay(); break;
        case 'q': quitProgram(); break;
        case 'x': clearDrawing(); break;
        default: break;
    }
}
