// The pixel grid on the real window: one GL point per grid pixel.
#include <GL/gl.h>
#include <GL/glu.h>
#include <GL/glx.h>
#include <X11/Xlib.h>

#include "canvas/pixel_grid.h"
#include "canvas/quantize.h"
#include "state/program_state.h"

namespace {

// A flush lets the driver take up a new drawable size at its next read, and
// it does so after clipping the read to the size it had before: a read beyond
// a window that has just shrunk reaches past the driver's buffer. So after
// each flush the first read lets the driver catch up at a pixel every window
// has, and the grid then follows the size the X server reported.
bool drawableMayHaveChanged = true;

struct WindowSize {
    Window window;
    int width, height;
    bool seen;
};

// Looks at every queued event without taking any: the event loop still gets
// them, and reshape runs as usual once the current callback returns.
Bool noteConfigure(Display*, XEvent* event, XPointer argument) {
    auto* size = reinterpret_cast<WindowSize*>(argument);
    if (event->type == ConfigureNotify && event->xconfigure.window == size->window) {
        size->width = event->xconfigure.width;
        size->height = event->xconfigure.height;
        size->seen = true;
    }
    return False;
}

void followDrawable() {
    drawableMayHaveChanged = false;
    GLfloat ignored[3];
    glReadPixels(0, 0, 1, 1, GL_RGB, GL_FLOAT, ignored);
    Display* display = glXGetCurrentDisplay();
    if (!display) return;
    WindowSize size{glXGetCurrentDrawable(), 0, 0, false};
    XEvent unused;
    XCheckIfEvent(display, &unused, noteConfigure, reinterpret_cast<XPointer>(&size));
    if (size.seen) windowShrankTo(size.width, size.height);
}

// The level each channel is stored at is known exactly (quantize). A value a
// quarter level above it lies inside that level's interval whether the
// driver rounds or truncates, so every rasteriser stores the same level.
void setColor(Color color) {
    const Rgb8 level = quantize(color);
    const auto inside = [](std::uint8_t l) { return (static_cast<float>(l) + 0.25f) / 255.0f; };
    glColor3f(inside(level.r), inside(level.g), inside(level.b));
}

void flush() {
    glFlush();
    drawableMayHaveChanged = true;
}

}  // namespace

void setPixel(int x, int y, Color color, int, const char*) {
    // A block wholly outside the window cannot be seen; skipping it also keeps
    // far coordinates from wrapping around in the 32-bit vertex.
    if (!gridPixelVisible(x, y)) return;
    setColor(color);
    glBegin(GL_POINTS);
    glVertex2i(static_cast<GLint>(samplePoint(x)), static_cast<GLint>(samplePoint(y)));
    glEnd();
    flush();
    waitPixelDelay();
}

Color getPixel(int x, int y) {
    if (drawableMayHaveChanged) followDrawable();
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
    flush();
}

void setPointSize(int size) { glPointSize(static_cast<GLfloat>(size)); }

void startCanvas() {
    const ProgramState& s = programState;
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glColor3f(s.currentColor.r, s.currentColor.g, s.currentColor.b);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, s.windowWidth, 0, s.windowHeight);
    setPointSize(s.pixelSize);
}

void resizeCanvas(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, width, 0, height);
}
