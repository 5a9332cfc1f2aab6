/*
 * Picks the cursor from the pending anchor or else the current tool, and calls GLUT only when it
 * differs from the last one set.
 */
#include "app/cursor.h"

#include <GL/freeglut.h>

#include "state/program_state.h"
#include "tools/tool_table.h"

static int cursorOf(const ProgramState& s) {
    if (s.anchorPending) return GLUT_CURSOR_BOTTOM_RIGHT_CORNER;  // the shape ends where you click next
    return toolOf(s.drawMode).cursor;
}

void showToolCursor() {
    static int shown = -1;
    const int cursor = cursorOf(programState);
    if (cursor == shown) return;
    glutSetCursor(cursor);
    shown = cursor;
}
