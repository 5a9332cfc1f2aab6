// A recording is a descriptor that redraws the current canvas: each action
// is appended as one record with a single write, so a kill at any moment
// leaves whole records; whatever clears the canvas replaces the file at once
// by a rename.
#include "record/recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include "commands/keyboard.h"
#include "state/program_state.h"
#include "tools/tools.h"

namespace {

struct Recording {
    bool active = false;
    std::string path;
    int fd = -1;
    // What a replay of the file so far leaves behind: its mode, whether a
    // polyline chain is open, and its colour.
    DrawMode mode = MODE_POINT;
    bool chainOpen = false;
    Color color = BLACK;
    // A mode key dropped the window's chain since the file's chain was last
    // extended: the next corner starts a new chain in both.
    bool chainBroken = false;
};

Recording recording;

// Appends one or more whole records; a failed write is not retried, the
// canvas matters more than its copy.
void append(const std::string& records) {
    if (recording.fd >= 0) (void)!write(recording.fd, records.data(), records.size());
}

std::string pair(long long x, long long y) { return std::to_string(x) + " " + std::to_string(y); }

// The file as a fresh canvas needs it: the header alone.
bool restart(std::string& error) {
    const ProgramState& s = programState;
    const std::string temporary = recording.path + ".recording";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const std::string header = recordHeader(s.windowWidth, s.windowHeight, s.pixelSize) + "\n";
    bool ok = fd >= 0 && write(fd, header.data(), header.size()) == static_cast<ssize_t>(header.size());
    if (ok) ok = std::rename(temporary.c_str(), recording.path.c_str()) == 0;
    if (!ok) {
        error = std::strerror(errno);
        if (fd >= 0) unlink(temporary.c_str());
    }
    if (fd >= 0) close(fd);
    if (!ok) return false;
    if (recording.fd >= 0) close(recording.fd);
    recording.fd = open(recording.path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    recording.mode = MODE_POINT;
    recording.chainOpen = false;
    recording.chainBroken = false;
    recording.color = BLACK;  // as a replay starts; the next record brings the window's colour
    return true;
}

void restart() {
    std::string ignored;
    restart(ignored);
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

std::string recordHeader(int width, int height, int pixelSize) {
    return std::string(RECORD_HEADER) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
           std::to_string(pixelSize);
}

bool parseRecordHeader(const std::string& text, int& width, int& height, int& pixelSize) {
    int w = 0, h = 0, p = 0, used = 0;
    const std::string format = std::string(RECORD_HEADER) + " %5dx%5d %1d%n";
    if (std::sscanf(text.c_str(), format.c_str(), &w, &h, &p, &used) != 3) return false;
    if (w < 1 || h < 1 || (p != 2 && p != 8)) return false;
    if (used < static_cast<int>(text.size()) && text[used] != '\n' && text[used] != '\r') return false;
    width = w, height = h, pixelSize = p;
    return true;
}

bool startRecording(const std::string& path, std::string& error) {
    recording.path = path;
    if (!restart(error)) return false;
    recording.active = true;
    return true;
}

void stopRecording() {
    if (recording.fd >= 0) close(recording.fd);
    recording = Recording{};
}

void pressKey(unsigned char key) {
    keyboard(key, 0, 0);
    if (!recording.active) return;
    // Colours are written with the next record that draws.
    switch (key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key) {
        case 'x':
        case 'b': restart(); break;
        case 'a': case 'c': case 'f': case 'l': case 'p': case 'r': case 'y': recording.chainBroken = true; break;
        default: break;
    }
}

void click(int x, int y) {
    const ProgramState before = programState;
    handleClick(x, y);
    if (recording.active) recordClick(before, x, y);
}

void drag(int x, int y) {
    handleDrag(x, y);
    if (recording.active && programState.drawMode == MODE_AIRBRUSH) recordClick(programState, x, y);
}

void canvasCleared() {
    if (recording.active) restart();
}
