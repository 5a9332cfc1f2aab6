// A recording is a descriptor that redraws the current canvas: each action
// adds whole records, and whatever clears the canvas starts it afresh from
// the header. What was drawn by hand survives the clears the user did not
// ask for (a resize, a redisplay): it is drawn again after the descriptor,
// and so recorded again. The file follows the recording after each action
// and after each redisplay as a whole, never in the middle of one, so that
// it always holds a recording whole.
#include "record/recorder.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "commands/keyboard.h"
#include "record/recording_sink.h"
#include "state/program_state.h"
#include "tools/tool_table.h"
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
    Color colorAtByHand = BLACK;  // the file's colour there, which those records assume
    std::string toRedraw;  // records drawn by hand before a resize or a redisplay cleared them
    bool redrawing = false;       // cleared, and not yet drawn again: the file waits
    bool redisplayedOnce = false;
    DrawMode chosenMode = MODE_POINT;  // the user's, before a redisplay
    Color chosenColor = BLACK;
    bool behind = false;       // a write failed, and was said
    bool saidSelfReplay = false;  // the descriptor became the recording, and that was said
    bool fileStopped = false;  // nothing more is written; the window still keeps its drawing
};

Recording recording;
bool held = false;

bool recordingNow() { return recording.active && !held; }

void say(const std::string& what) {
    std::fprintf(stderr, "quorl: %s: %s\n", recording.path.c_str(), what.c_str());
}

// The file catches up with the recording, and what happened to it is said
// once. A failed write never costs the window its drawing: the recording
// goes on in memory and the file is tried again at the next action.
void sync() {
    if (!recordingNow() || recording.redrawing || recording.fileStopped) return;
    std::string error;
    switch (keepUpTo(recording.text, error)) {
        case Kept::AS_ASKED:
            if (recording.behind) say("written again whole");
            recording.behind = false;
            break;
        case Kept::AGAIN_WHOLE:
            say("changed by another program: written again whole");
            recording.behind = false;
            break;
        case Kept::ELSEWHERE:
            say(error + ": the recording goes on in " + keptWhere());
            recording.path = keptWhere();
            recording.behind = false;
            break;
        case Kept::BEHIND:
            if (!recording.behind) say(error + ": tried again at every action");
            recording.behind = true;
            break;
        case Kept::STOPPED:
            say(error + ": the recording stops here");
            recording.fileStopped = true;
            closeRecording();
            break;
    }
}

void append(const std::string& records) { recording.text += records; }

// The digit key of a palette colour. Only the digit keys change the
// colour, so it is always in the palette.
int digitOf(Color color) {
    return static_cast<int>(std::find(palette.begin(), palette.end(), color) - palette.begin());
}

std::string pair(long long x, long long y) { return std::to_string(x) + " " + std::to_string(y); }

// The recording as a fresh canvas needs it: the header alone.
void restart() {
    const ProgramState& s = programState;
    recording.text = recordHeader(s.windowWidth, s.windowHeight, s.pixelSize) + "\n";
    recording.byHand = recording.text.size();
    recording.mode = MODE_POINT;
    recording.chainOpen = false;
    recording.chainBroken = false;
    recording.color = BLACK;  // as a replay starts; the next record brings the window's colour
    recording.colorAtByHand = BLACK;
}

bool fileChainGoesOn(DrawMode mode) {
    return recording.chainOpen && recording.mode == mode && !recording.chainBroken;
}

// The record of a click in the mode now current, given the anchor as it was
// before the click; empty when the click only set an anchor.
std::string recordOfClick(const ProgramState& before, int x, int y) {
    const ToolRow& tool = toolOf(before.drawMode);
    const std::string keyword = tool.keyword;
    switch (tool.input) {
        case ToolInput::CLICK: return keyword + " " + pair(x, y);
        case ToolInput::TWO_CLICKS:
            return before.anchorPending ? keyword + " " + pair(before.anchorX, before.anchorY) + " " + pair(x, y) : "";
        case ToolInput::CENTRE_RIM: {
            if (!before.anchorPending) return "";
            const long long r = circleRadius(before.anchorX, before.anchorY, x, y);
            if (r > INT_MAX) return "";  // no record holds it: such a circle cannot be kept
            return keyword + " " + pair(before.anchorX, before.anchorY) + " " + std::to_string(r);
        }
        case ToolInput::CENTRE_CORNER: {
            if (!before.anchorPending) return "";
            const long long rx = std::llabs(static_cast<long long>(x) - before.anchorX);
            const long long ry = std::llabs(static_cast<long long>(y) - before.anchorY);
            if (rx > INT_MAX || ry > INT_MAX) return "";  // no record holds them
            return keyword + " " + pair(before.anchorX, before.anchorY) + " " + pair(rx, ry);
        }
        case ToolInput::CHAIN:
            if (!before.anchorPending) return "";
            // A chain the file has open goes on with the new corner alone.
            if (fileChainGoesOn(before.drawMode)) return keyword + " " + pair(x, y);
            return keyword + " " + pair(before.anchorX, before.anchorY) + " " + pair(x, y);
    }
    return "";
}

void recordClick(const ProgramState& before, int x, int y) {
    std::string record = recordOfClick(before, x, y);
    if (record.empty()) return;
    std::string prefix;
    const ToolRow& tool = toolOf(before.drawMode);
    const bool chain = tool.input == ToolInput::CHAIN;
    // The window dropped the chain the file has open, and the chain's record
    // would not: the replay presses the same key (COLOR 73 is the key y).
    if (chain && recording.mode == before.drawMode && recording.chainOpen && recording.chainBroken)
        prefix = "COLOR " + std::to_string(tool.key - '0') + "\n";
    if (programState.currentColor != recording.color) {
        prefix += "COLOR " + std::to_string(digitOf(programState.currentColor)) + "\n";
        recording.color = programState.currentColor;
    }
    recording.mode = before.drawMode;
    recording.chainOpen = chain;
    recording.chainBroken = false;
    append(prefix + record + "\n");
}

}  // namespace

bool startRecording(const std::string& path, const std::string& descriptor, std::string& error) {
    recording = Recording{};
    recording.path = path;
    restart();
    if (!startKeeping(path, descriptor, recording.text, error)) return false;
    recording.active = true;
    return true;
}

void stopRecording() {
    closeRecording();
    recording = Recording{};
}

void holdRecording(bool hold) { held = hold; }

bool descriptorIsTheRecording(const std::string& descriptor) {
    if (!recordingNow() || recording.fileStopped || !keptIn(descriptor)) {
        recording.saidSelfReplay = false;
        return false;
    }
    if (!recording.saidSelfReplay)
        std::fprintf(stderr, "quorl: %s: is now the recording itself: not replayed, so that the recording does not "
                             "take in its own records again\n", descriptor.c_str());
    recording.saidSelfReplay = true;
    return true;
}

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
        default:
            if (toolForKey(key)) recording.chainBroken = true;
            break;
    }
    if (!programState.replayingDescriptor) sync();
}

void click(int x, int y) {
    const ProgramState before = programState;
    handleClick(x, y);
    if (!recordingNow()) return;
    recordClick(before, x, y);
    if (!programState.replayingDescriptor) sync();
}

void drag(int x, int y) {
    handleDrag(x, y);
    if (!recordingNow() || !toolOf(programState.drawMode).drags) return;
    recordClick(programState, x, y);
    if (!programState.replayingDescriptor) sync();
}

void canvasCleared() {
    if (!recordingNow()) return;
    // The records drawn by hand assume the file's colour where they begin:
    // they carry it, since they are played after whatever the descriptor
    // leaves.
    const std::string drawn = recording.text.substr(recording.byHand);
    if (!drawn.empty()) recording.toRedraw += "COLOR " + std::to_string(digitOf(recording.colorAtByHand)) + "\n" + drawn;
    restart();
    recording.redrawing = true;
}

std::string drawnByHandToRedraw() {
    if (!recordingNow()) return "";
    recording.byHand = recording.text.size();
    recording.colorAtByHand = recording.color;
    std::string records;
    records.swap(recording.toRedraw);
    return records;
}

void canvasRedrawn() {
    if (!recordingNow()) return;
    recording.redrawing = false;
    sync();
}

void redisplayStarts() {
    if (!recordingNow()) return;
    recording.chosenMode = programState.drawMode;
    recording.chosenColor = programState.currentColor;
    programState.drawMode = MODE_POINT;
    programState.currentColor = BLACK;
}

void redisplayEnds() {
    if (!recordingNow()) return;
    if (recording.redisplayedOnce) {
        if (programState.currentColor != recording.chosenColor)
            keyboard(static_cast<unsigned char>('0' + digitOf(recording.chosenColor)), 0, 0);
        if (programState.drawMode != recording.chosenMode) {
            keyboard(toolOf(recording.chosenMode).key, 0, 0);
            recording.chainBroken = true;
        }
    }
    recording.redisplayedOnce = true;
    canvasRedrawn();
}
