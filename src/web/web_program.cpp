// The program as the web page drives it, from its worker: the window's
// state, keys, tools, player, checker and recorder on the in-memory canvas.
// Each call is one action; the plots it made wait in a log that the page
// plays back at the window's pace when the delay is on.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "descriptor/descriptor_check.h"
#include "descriptor/descriptor_player.h"
#include "record/recorder.h"
#include "record/recording_sink.h"
#include "replay/replay.h"
#include "state/console.h"
#include "state/program_state.h"

// Q ends a replay, as in the renderer; there is no process to end.
void quitProgram() { programState.quitRequested = true; }

namespace {

// One plot as the page reads it: 12 bytes.
struct Plot {
    std::int32_t x, y;
    std::uint8_t r, g, b;
    std::uint8_t delayed;  // the window would wait after it
};

// Past this many plots an action is shown at once: the log would cost more
// memory than the picture is worth. Reasons, being longer, stop sooner.
constexpr size_t MOST_PLOTS_LOGGED = 2000000;
constexpr size_t MOST_REASONS_KEPT = 300000;

std::vector<Plot> plots;
bool plotsCut = false;
std::string reasons;     // a line per plot while they are kept: where it came from, then why
std::string reason;      // the tools' words for the next plot
std::string action;      // what the user did, for plots that no record made
std::string messages;    // the console text of the action
std::string descriptor;  // the editor's text, replayed at every redisplay
std::string text;        // the last text handed to the page

void keepReason(const std::string& words) { reason = words; }

void logPlot(int x, int y, Color color) {
    if (plots.size() >= MOST_PLOTS_LOGGED) {
        plotsCut = true;
        return;
    }
    const Rgb8 level = quantize(color);
    plots.push_back(Plot{x, y, level.r, level.g, level.b, 0});
    if (plots.size() > MOST_REASONS_KEPT) {
        setReasonListener(nullptr);  // the tools build no more words this action
        return;
    }
    if (programState.replayingDescriptor) {
        const RecordPosition record = playingRecord();
        reasons += "line=" + std::to_string(record.line) + " col=" + std::to_string(record.column) + " ";
    }
    reasons += reason + "\n";
}

void keepMessage(const std::string& message) { messages += message; }

// A new action: its plots, reasons and messages start empty.
void begin(std::string what) {
    plots.clear();
    plotsCut = false;
    reasons.clear();
    action = std::move(what);
    setReasonListener(keepReason);
    messages.clear();
    programState.quitRequested = false;
}

std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

const char* hand(std::string value) {
    text = std::move(value);
    return text.c_str();
}

// The window's redisplay, with the editor's text for the file.
void replayDescriptor() {
    std::FILE* file = descriptor.empty() ? nullptr : fmemopen(descriptor.data(), descriptor.size(), "r");
    if (!file) {  // nothing to read: fmemopen takes no empty text
        clearForReplay();
        return;
    }
    TokenReader in(file);
    replayOntoClearedCanvas(in);
    std::fclose(file);
}

}  // namespace

// The delay becomes a mark on the plot: the page waits, never the program.
void waitPixelDelay() {
    if (!programState.delayEnabled || programState.replayingDescriptor || plots.empty()) return;
    plots.back().delayed = 1;
}

extern "C" {

// The program anew in a window of the given size and pixel size, its
// descriptor replayed as at its first redisplay.
EMSCRIPTEN_KEEPALIVE void quorl_start(int width, int height, int pixelSize, int delay) {
    begin("the descriptor's replay");
    setConsoleSink(keepMessage);
    memoryFrameBuffer.onPlot = logPlot;
    startProgram(width, height, pixelSize);
    programState.delayEnabled = delay != 0;
    std::string ignored;
    stopRecording();
    startRecording("", ignored);
    replayDescriptor();
}

// The descriptor to replay at every redisplay, as bytes: a NUL or a
// byte-order mark in it is read as the renderer reads it from a file. The
// page starts the program anew with it.
EMSCRIPTEN_KEEPALIVE void quorl_set_descriptor(const char* bytes, int length) {
    descriptor.assign(bytes, static_cast<size_t>(length > 0 ? length : 0));
}

// GLUT's resize, then the redisplay that follows it.
EMSCRIPTEN_KEEPALIVE void quorl_reshape(int width, int height) {
    begin("the descriptor's replay after a resize");
    reshape(width, height);
    replayDescriptor();
}

// The page's pixel-size control: the key B, which clears, then the
// redisplay a resize would bring, so the descriptor is drawn at the new size.
EMSCRIPTEN_KEEPALIVE void quorl_pixel_size(int size) {
    begin("the descriptor's replay at pixel size " + std::to_string(size));
    if (size != programState.pixelSize) pressKey('b');
    replayDescriptor();
}

EMSCRIPTEN_KEEPALIVE void quorl_key(int key) {
    begin(std::string("the key ") + static_cast<char>(key));
    pressKey(static_cast<unsigned char>(key));
}

// GLUT's mouse and motion callbacks: window coordinates, origin top left.
EMSCRIPTEN_KEEPALIVE void quorl_mouse(int button, int state, int x, int y) {
    begin("a click at grid " + at(gridColumnAt(x), gridRowAt(y)));
    mouse(button, state, x, y);
}

EMSCRIPTEN_KEEPALIVE void quorl_motion(int x, int y) {
    begin("a drag to grid " + at(gridColumnAt(x), gridRowAt(y)));
    motion(x, y);
}

EMSCRIPTEN_KEEPALIVE const Rgb8* quorl_pixels() { return memoryFrameBuffer.pixels.data(); }
EMSCRIPTEN_KEEPALIVE int quorl_width() { return memoryFrameBuffer.width; }
EMSCRIPTEN_KEEPALIVE int quorl_height() { return memoryFrameBuffer.height; }
EMSCRIPTEN_KEEPALIVE const Plot* quorl_plots() { return plots.data(); }
EMSCRIPTEN_KEEPALIVE int quorl_plot_count() { return static_cast<int>(plots.size()); }
EMSCRIPTEN_KEEPALIVE int quorl_plots_cut() { return plotsCut; }
EMSCRIPTEN_KEEPALIVE const char* quorl_messages() { return messages.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* quorl_reasons() { return reasons.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* quorl_action() { return action.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* quorl_recording() { return recordedText().c_str(); }

// "mode colour pixelSize delay": the mode's number, the first palette digit
// of the colour, the pixel size and 0 or 1.
EMSCRIPTEN_KEEPALIVE const char* quorl_state() {
    const ProgramState& s = programState;
    int digit = -1;
    for (int i = 0; i < 10 && digit < 0; ++i)
        if (palette[i] == s.currentColor) digit = i;  // white is 0, the first of its keys
    return hand(std::to_string(s.drawMode) + " " + std::to_string(digit) + " " + std::to_string(s.pixelSize) + " " +
                (s.delayEnabled ? "1" : "0"));
}

// The checker's findings for a text of length bytes, one a line, LINE:COLUMN: severity:
// message, at most limit of them and then how many more there are.
EMSCRIPTEN_KEEPALIVE const char* quorl_check(const char* bytes, int length, int width, int height, int pixelSize,
                                              int limit) {
    std::string source(bytes, static_cast<size_t>(length > 0 ? length : 0));
    if (source.empty()) return hand("");
    std::FILE* file = fmemopen(source.data(), source.size(), "r");
    if (!file) return hand("");
    std::string found;
    long long shown = 0, hidden = 0;
    TokenReader in(file);
    checkDescriptor(in, CheckedCanvas{width, height, pixelSize, true}, [&](const Finding& f) {
        if (shown >= limit) {
            ++hidden;
            return;
        }
        ++shown;
        found += std::to_string(f.line) + ":" + std::to_string(f.column) + ": " +
                 (f.severity == Severity::ERROR ? "error: " : "warning: ") + f.message + "\n";
    });
    std::fclose(file);
    if (hidden > 0) found += std::to_string(hidden) + " more findings not shown\n";
    return hand(found);
}

}  // extern "C"
