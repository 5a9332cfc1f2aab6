// The pixel grid on the real window: one GL point per grid pixel.
#include <GL/gl.h>
#include <GL/glu.h>

#include "canvas/pixel_grid.h"
#include "state/program_state.h"

void setPixel(int x, int y, Color color) {
    // A block wholly outside the window cannot be seen; skipping it also keeps
    // far coordinates from wrapping around in the 32-bit vertex.
    if (!gridPixelVisible(x, y)) return;
    glColor3f(color.r, color.g, color.b);
    glBegin(GL_POINTS);
    glVertex2i(static_cast<GLint>(samplePoint(x)), static_cast<GLint>(samplePoint(y)));
    glEnd();
    glFlush();
    waitPixelDelay();
}

Color getPixel(int x, int y) {
    Color color;  // white, and left so where the sample point is off the window
    const long long sx = samplePoint(x);
    const long long sy = samplePoint(y);
    if (sx < 0 || sy < 0 || sx >= programState.windowWidth || sy >= programState.windowHeight)
        return color;
    GLfloat rgb[3];
    glReadPixels(static_cast<GLint>(sx), static_cast<GLint>(sy), 1, 1, GL_RGB, GL_FLOAT, rgb);
    return Color(rgb[0], rgb[1], rgb[2]);
}

bool pixelHasColor(int x, int y, Color color) { return getPixel(x, y) == color; }

void clearCanvas() {
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
}

void setPointSize(int size) { glPointSize(static_cast<GLfloat>(size)); }

void resizeCanvas(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
}
