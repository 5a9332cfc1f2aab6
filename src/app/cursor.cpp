#include "app/cursor.h"

#include <GL/freeglut.h>

#include "state/program_state.h"

static int cursorOf(const ProgramState& s) {
    if (s.anchorPending) return GLUT_CURSOR_BOTTOM_RIGHT_CORNER;  // the shape ends where you click next
    switch (s.drawMode) {
        case MODE_POINT: return GLUT_CURSOR_CROSSHAIR;
        case MODE_LINE: return GLUT_CURSOR_TOP_LEFT_CORNER;
        case MODE_CIRCLE: return GLUT_CURSOR_CYCLE;
        case MODE_POLYLINE: return GLUT_CURSOR_LEFT_RIGHT;
        case MODE_RECTANGLE: return GLUT_CURSOR_BOTTOM_LEFT_CORNER;
        case MODE_FLOODFILL: return GLUT_CURSOR_INFO;
        case MODE_AIRBRUSH: return GLUT_CURSOR_SPRAY;
    }
    return GLUT_CURSOR_INHERIT;
}

void showToolCursor() {
    static int shown = -1;
    const int cursor = cursorOf(programState);
    if (cursor == shown) return;
    glutSetCursor(cursor);
    shown = cursor;
}
