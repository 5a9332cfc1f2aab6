// GLUT drops the DestroyNotify of its own window, so the event is caught as
// Xlib converts it from the wire, before GLUT's loop sees it.
#include "app/window_gone.h"

#include <GL/glx.h>
#include <X11/Xlibint.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

Window ours = 0;
Bool (*convert)(Display*, XEvent*, xEvent*) = nullptr;

Bool onDestroyNotify(Display* display, XEvent* event, xEvent* wire) {
    const Bool result = convert(display, event, wire);
    if (event->xdestroywindow.window == ours) {
        // Xlib holds its lock here: nothing may call back into it, so no
        // exit handlers run. The messages are all that is pending.
        std::fflush(stdout);
        _exit(0);
    }
    return result;
}

}  // namespace

void endWhenWindowDestroyed() {
    Display* display = glXGetCurrentDisplay();
    ours = glXGetCurrentDrawable();
    if (!display || !ours) return;
    convert = XESetWireToEvent(display, DestroyNotify, onDestroyNotify);
    // Registered after GLUT's own handlers, so this runs first: a window that
    // GLUT destroys on the way out (after Q) leaves the exit status alone.
    std::atexit([] { ours = 0; });
}
