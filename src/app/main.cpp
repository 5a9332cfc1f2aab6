#include <GL/freeglut.h>

#include <iostream>

#include "app/window_events.h"
#include "commands/keyboard.h"
#include "state/program_state.h"

static void initGL() {
    const ProgramState& s = programState;
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glColor3f(s.currentColor.r, s.currentColor.g, s.currentColor.b);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, s.windowWidth, 0, s.windowHeight);
    glPointSize(static_cast<GLfloat>(s.pixelSize));
}

int main(int argc, char** argv) {
    ProgramState& s = programState;
    std::cout << s.usageText;
    glutInit(&argc, argv);
    glutInitDisplayMode(GLUT_RGB | GLUT_SINGLE);
    glutInitWindowSize(s.windowWidth, s.windowHeight);
    glutInitWindowPosition(100, 100);
    glutCreateWindow(s.windowTitle.c_str());
    glutDisplayFunc(display);
    glutMouseFunc(mouse);
    glutMotionFunc(motion);
    glutKeyboardFunc(keyboard);
    glutReshapeFunc(reshape);
    initGL();
    if (argc > 1) {
        s.descriptorGiven = true;
        s.descriptorPath = argv[1];
    }
    glutMainLoop();
    return 0;
}
