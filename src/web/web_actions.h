#pragma once

#include <string>
#include <variant>

// The actions the page takes, each with the fields of its own kind, as the
// window would take them: a start, a resize, the pixel size control, a key,
// the left button and a drag.
struct StartAction {
    int width, height, pixelSize;
    bool delay;
};
struct ReshapeAction {
    int width, height;
};
struct PixelSizeAction {
    int pixelSize;
};
struct KeyAction {
    unsigned char key;
};
struct MouseAction {  // GLUT's button and state; window coordinates, origin top left
    int button, state, x, y;
};
struct MotionAction {
    int x, y;
};
using Action = std::variant<StartAction, ReshapeAction, PixelSizeAction, KeyAction, MouseAction, MotionAction>;

// Does what the window does for the action, the descriptor replayed where
// the window would redisplay.
void perform(const Action& action);

// Whether the action starts from a cleared canvas, so that running it again
// needs nothing of the canvas before it.
bool clearsFirst(const Action& action);

// The descriptor replayed at every redisplay: the editor's text, as bytes.
void setDescriptor(std::string text);
const std::string& descriptorText();
