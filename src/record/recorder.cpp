// A recording is a descriptor that redraws the current canvas: each action
// is appended as whole records, and whatever clears the canvas starts it
// afresh from the header. What was drawn by hand survives the clears the
// user did not ask for (a resize, a redisplay): it is drawn again after the
// descriptor, and so recorded again.
#include "record/recorder.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "commands/keyboard.h"
#include "record/recording_sink.h"
#include "state/program_state.h"
#include "tools/tools.h"

namespace {

struct Recording {
    bool active = false;
    std::string path;
    // What a replay of the file so far leaves behind: its mode, whether a
    // polyline chain is open, and its colour.
    DrawMode mode = MODE_POINT;
    bool chainOpen = false;
    Color color = BLACK;
    // A mode key dropped the window's chain since the file's chain was last
    // extended: the next corner starts a new chain in both.
    bool chainBroken = false;
    std::string text;      // the whole recording: the header, then whole records
    size_t byHand = 0;     // where in text the records drawn since the last replay begin
    std::string toRedraw;  // records drawn by hand before a resize or a redisplay cleared them
};

Recording recording;
bool held = false;

bool recordingNow() { return recording.active && !held; }

// The first failure ends the recording, said once; the canvas matters more
// than its copy, so the window carries on.
void stopAfter(const std::string& error) {
    std::fprintf(stderr, "quorl: %s: %s: the recording stops here\n", recording.path.c_str(), error.c_str());
    stopRecording();
}

// What the sink did with a write, said on standard error.
void said(Kept kept, const std::string& error) {
    if (kept == Kept::AGAIN_WHOLE)
        std::fprintf(stderr, "quorl: %s: changed by another program: written again whole\n", recording.path.c_str());
    if (kept == Kept::FAILED) stopAfter(error);
}

void append(const std::string& records) {
    recording.text += records;
    std::string error;
    said(appendRecording(records, recording.text, error), error);
}

std::string pair(long long x, long long y) { return std::to_string(x) + " " + std::to_string(y); }

// The file as a fresh canvas needs it: the header alone.
Kept restart(std::string& error) {
    const ProgramState& s = programState;
    recording.text = recordHeader(s.windowWidth, s.windowHeight, s.pixelSize) + "\n";
    recording.byHand = recording.text.size();
    recording.mode = MODE_POINT;
    recording.chainOpen = false;
    recording.chainBroken = false;
    recording.color = BLACK;  // as a replay starts; the next record brings the window's colour
    return replaceRecording(recording.path, recording.text, error);
}

void restart() {
    std::string error;
    const Kept kept = restart(error);
    said(kept, error);
}

bool fileChainGoesOn() {
    return recording.chainOpen && recording.mode == MODE_POLYLINE && !recording.chainBroken;
}

// The record of a click in the mode now current, given the anchor as it was
// before the click; empty when the click only set an anchor.
std::string recordOfClick(const ProgramState& before, int x, int y) {
    switch (before.drawMode) {
        case MODE_POINT: return "P " + pair(x, y);
        case MODE_FLOODFILL: return "F " + pair(x, y);
        case MODE_AIRBRUSH: return "A " + pair(x, y);
        case MODE_LINE:
            return before.anchorPending ? "L " + pair(before.anchorX, before.anchorY) + " " + pair(x, y) : "";
        case MODE_RECTANGLE:
            return before.anchorPending ? "R " + pair(before.anchorX, before.anchorY) + " " + pair(x, y) : "";
        case MODE_CIRCLE: {
            if (!before.anchorPending) return "";
            const long long r = circleRadius(before.anchorX, before.anchorY, x, y);
            if (r > INT_MAX) return "";  // no record holds it: such a circle cannot be kept
            return "C " + pair(before.anchorX, before.anchorY) + " " + std::to_string(r);
        }
        case MODE_POLYLINE:
            if (!before.anchorPending) return "";
            // A chain the file has open goes on with the new corner alone.
            if (fileChainGoesOn()) return "Y " + pair(x, y);
            return "Y " + pair(before.anchorX, before.anchorY) + " " + pair(x, y);
    }
    return "";
}

void recordClick(const ProgramState& before, int x, int y) {
    std::string record = recordOfClick(before, x, y);
    if (record.empty()) return;
    std::string prefix;
    // The window dropped the chain the file has open, and the Y record would
    // not: the replay presses the same key (COLOR 73 is the key y).
    if (before.drawMode == MODE_POLYLINE && recording.mode == MODE_POLYLINE && recording.chainOpen &&
        recording.chainBroken)
        prefix = "COLOR " + std::to_string('y' - '0') + "\n";
    if (programState.currentColor != recording.color) {
        // Only the digit keys change the colour: it is always in the palette.
        const int digit = static_cast<int>(std::find(palette.begin(), palette.end(), programState.currentColor) -
                                           palette.begin());
        prefix += "COLOR " + std::to_string(digit) + "\n";
        recording.color = programState.currentColor;
    }
    recording.mode = before.drawMode;
    recording.chainOpen = before.drawMode == MODE_POLYLINE;
    recording.chainBroken = false;
    append(prefix + record + "\n");
}

}  // namespace

bool startRecording(const std::string& path, std::string& error) {
    recording = Recording{};
    recording.path = path;
    if (restart(error) == Kept::FAILED) return false;
    recording.active = true;
    return true;
}

void stopRecording() {
    closeRecording();
    recording = Recording{};
}

void holdRecording(bool hold) { held = hold; }

void pressKey(unsigned char key) {
    keyboard(key, 0, 0);
    if (!recordingNow()) return;
    // Colours are written with the next record that draws.
    switch (key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key) {
        case 'x':
        case 'b':
            // Cleared on purpose: what was drawn is gone from the window, and
            // from the recording. (A replay's own X or B clears only the
            // replay's part.)
            if (!programState.replayingDescriptor) recording.toRedraw.clear();
            restart();
            break;
        case 'a': case 'c': case 'f': case 'l': case 'p': case 'r': case 'y': recording.chainBroken = true; break;
        default: break;
    }
}

void click(int x, int y) {
    const ProgramState before = programState;
    handleClick(x, y);
    if (recordingNow()) recordClick(before, x, y);
}

void drag(int x, int y) {
    handleDrag(x, y);
    if (recordingNow() && programState.drawMode == MODE_AIRBRUSH) recordClick(programState, x, y);
}

void canvasCleared() {
    if (!recordingNow()) return;
    recording.toRedraw += recording.text.substr(recording.byHand);
    restart();
}

std::string drawnByHandToRedraw() {
    if (!recordingNow()) return "";
    recording.byHand = recording.text.size();
    std::string records;
    records.swap(recording.toRedraw);
    return records;
}
