#include <GL/freeglut.h>

#include <cstdio>

#include "app/command_line.h"
#include "app/cursor.h"
#include "events/window_events.h"
#include "app/window_gone.h"
#include "canvas/pixel_grid.h"
#include "files/replace_file.h"
#include "record/recorder.h"
#include "state/console.h"
#include "state/program_state.h"

// The callbacks as GLUT sees them: after each, the cursor shows what the
// next click does. Keys go through the recorder, as the player's do.
static void onDisplay() {
    display();
    showToolCursor();
}
static void onReshape(int width, int height) {
    reshape(width, height);
    showToolCursor();
}
static void onMouse(int button, int state, int x, int y) {
    mouse(button, state, x, y);
    showToolCursor();
}
static void onKey(unsigned char key, int, int) {
    pressKey(key);
    showToolCursor();
}

static int failure(const std::string& text) {
    std::fprintf(stderr, "quorl: %s\n", text.c_str());
    return 2;
}

int main(int argc, char** argv) {
    ProgramState& s = programState;
    CommandLine line;
    if (std::string why; !parseCommandLine(argc, argv, line, why)) return failure(why + " (see --help)");
    if (line.help) return std::fputs(HELP_TEXT.c_str(), stdout) >= 0 && std::fflush(stdout) == 0 ? 0 : 2;
    if (line.version) return std::puts("quorl " QUORL_VERSION) >= 0 && std::fflush(stdout) == 0 ? 0 : 2;
    std::string error;
    // The recording is checked now and written only once the window is open:
    // a window that cannot open costs no file.
    if (line.record && !recordingAllowed(line.recordPath, line.descriptor, error))
        return failure(line.recordPath + ": " + error);

    consoleWrite(s.usageText);
    int glutArgc = static_cast<int>(line.forGlut.size());
    line.forGlut.push_back(nullptr);
    glutInit(&glutArgc, line.forGlut.data());
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutInitWindowSize(s.windowWidth, s.windowHeight);
    glutInitWindowPosition(100, 100);
    glutCreateWindow(s.windowTitle.c_str());
    glutDisplayFunc(onDisplay);
    glutMouseFunc(onMouse);
    glutMotionFunc(motion);
    glutKeyboardFunc(onKey);
    glutReshapeFunc(onReshape);
    startCanvas();
    endWhenWindowDestroyed();
    s.descriptorGiven = line.descriptorGiven;
    s.descriptorPath = line.descriptor;
    if (line.record) {
        removeTemporariesOnSignals();
        if (!startRecording(line.recordPath, line.descriptor, error)) return failure(line.recordPath + ": " + error);
    }
    showToolCursor();
    glutMainLoop();
    return 0;
}
