#include "web/web_actions.h"

#include <cstdio>

#include "events/window_events.h"
#include "record/recorder.h"
#include "replay/replay.h"
#include "state/program_state.h"

namespace {

std::string descriptor;

// The window's redisplay, with the editor's text for the file.
void replayDescriptor() {
    std::FILE* file = descriptor.empty() ? nullptr : fmemopen(descriptor.data(), descriptor.size(), "r");
    if (!file) {  // nothing to read: fmemopen takes no empty text
        clearForReplay();
    } else {
        TokenReader in(file);
        replayOntoClearedCanvas(in);
        std::fclose(file);
    }
    canvasRedrawn();
}

struct Performer {
    void operator()(const StartAction& a) const {
        startProgram(a.width, a.height, a.pixelSize);
        programState.delayEnabled = a.delay;
        replayDescriptor();
    }
    void operator()(const ReshapeAction& a) const {  // GLUT's resize, then the redisplay that follows it
        reshape(a.width, a.height);
        replayDescriptor();
    }
    void operator()(const PixelSizeAction& a) const {
        // The key B, which clears, then the redisplay a resize would bring,
        // so the descriptor is drawn at the new size.
        if (a.pixelSize != programState.pixelSize) pressKey('b');
        replayDescriptor();
    }
    void operator()(const KeyAction& a) const { pressKey(a.key); }
    void operator()(const MouseAction& a) const { mouse(a.button, a.state, a.x, a.y); }
    void operator()(const MotionAction& a) const { motion(a.x, a.y); }
};

}  // namespace

void perform(const Action& action) { std::visit(Performer{}, action); }

bool clearsFirst(const Action& action) {
    return std::holds_alternative<StartAction>(action) || std::holds_alternative<ReshapeAction>(action) ||
           std::holds_alternative<PixelSizeAction>(action);
}

void setDescriptor(std::string text) { descriptor = std::move(text); }
const std::string& descriptorText() { return descriptor; }
