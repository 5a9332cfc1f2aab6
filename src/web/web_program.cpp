// The program as the web page drives it, from its worker: its C interface.
// Each call is one action (web_actions.h) or a question about the last one;
// the action's plots are logged (web_action_log.h, web_timeline.h) so that
// the page can step through them; why a plot was made is found out only
// when the page asks, by running the action again from the state before it
// and listening at that plot alone (web_rerun.h). Answers are "key=value"
// words, as a plot's reasons are: the page reads them by name, never by
// position.
#include <GL/freeglut_std.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <string>

#include "canvas/memory_frame_buffer.h"
#include "descriptor/descriptor_check.h"
#include "events/window_events.h"
#include "record/record_header.h"
#include "record/recorder.h"
#include "record/recording_sink.h"
#include "state/program_state.h"
#include "tools/tool_table.h"
#include "tools/tools.h"
#include "web/web_action_log.h"
#include "web/web_actions.h"
#include "web/web_rerun.h"
#include "web/web_timeline.h"

namespace {

std::string text;  // the last text handed to the page, which the page copies at once

const char* hand(std::string value) {
    text = std::move(value);
    return text.c_str();
}

std::string word(const char* key, long long value) { return std::string(key) + "=" + std::to_string(value) + " "; }
std::string word(const char* key, const std::string& value) { return std::string(key) + "=" + value + " "; }
const char* handWords(std::string words) {
    if (!words.empty()) words.pop_back();
    return hand(std::move(words));
}

std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

// The user's action, from the canvas as the last one left it.
void act(const Action& action, std::string description) {
    showLastActionWhole();
    runAction(action, std::move(description));
}

}  // namespace

extern "C" {

// The descriptor to replay at every redisplay, as bytes: a NUL or a
// byte-order mark in it is read as the renderer reads it from a file.
EMSCRIPTEN_KEEPALIVE void quorl_set_descriptor(const char* bytes, int length) {
    setDescriptor(std::string(bytes, static_cast<size_t>(length > 0 ? length : 0)));
}

// The program anew in a window of the given size and pixel size, its
// descriptor replayed as at its first redisplay.
EMSCRIPTEN_KEEPALIVE void quorl_start(int width, int height, int pixelSize, int delay) {
    std::string ignored;
    stopRecording();
    startRecording("", "", ignored);
    act(StartAction{width, height, pixelSize, delay != 0}, "the descriptor's replay");
}

EMSCRIPTEN_KEEPALIVE void quorl_reshape(int width, int height) {
    act(ReshapeAction{width, height}, "the descriptor's replay after a resize");
}

EMSCRIPTEN_KEEPALIVE void quorl_pixel_size(int size) {
    act(PixelSizeAction{size}, "the descriptor's replay at pixel size " + std::to_string(size));
}

EMSCRIPTEN_KEEPALIVE void quorl_key(int key) {
    act(KeyAction{static_cast<unsigned char>(key)}, std::string("the key ") + static_cast<char>(key));
}

// The left button pressed and released, and drags: window coordinates,
// origin top left, as GLUT's callbacks take them.
EMSCRIPTEN_KEEPALIVE void quorl_press(int x, int y) {
    act(MouseAction{GLUT_LEFT_BUTTON, GLUT_DOWN, x, y}, "a click at grid " + at(gridColumnAt(x), gridRowAt(y)));
}

EMSCRIPTEN_KEEPALIVE void quorl_release(int x, int y) {
    act(MouseAction{GLUT_LEFT_BUTTON, GLUT_UP, x, y}, "a click at grid " + at(gridColumnAt(x), gridRowAt(y)));
}

EMSCRIPTEN_KEEPALIVE void quorl_motion(int x, int y) {
    act(MotionAction{x, y}, "a drag to grid " + at(gridColumnAt(x), gridRowAt(y)));
}

// The canvas after k plots of the last action: through the log where it
// reaches, otherwise by running the action again. False when neither can.
EMSCRIPTEN_KEEPALIVE int quorl_show(double k) {
    const long long plots = static_cast<long long>(k);
    if (plots < 0 || plots > plotCount()) return 0;
    if (showPlots(plots)) return 1;
    if (!runAgainTo(plots, plots + 1)) return 0;
    markAllChanged();
    return 1;
}

// Why plot k (from 1) was made: the tools' words, after the record's place
// when a record made it. The canvas is left after k plots.
EMSCRIPTEN_KEEPALIVE const char* quorl_reason(double k) {
    const long long plot = static_cast<long long>(k);
    if (plot < 1 || plot > plotCount()) return hand("");
    const long long wasShown = shownCount();
    if (!runAgainTo(plot, plot)) return hand("");
    if (wasShown != plot) markAllChanged();
    return hand(rerunReached() ? wordsHeard().back() : "");
}

// The reasons of plots from..to (from 1), one a line, as quorl_reason gives
// each; the canvas stays where it was.
EMSCRIPTEN_KEEPALIVE const char* quorl_reasons(double from, double to) {
    const long long first = static_cast<long long>(from), last = static_cast<long long>(to);
    if (first < 1 || last < first || last > plotCount()) return hand("");
    const long long wasShown = shownCount();
    if (!runAgainTo(last, first)) return hand("");
    std::string lines;
    for (const std::string& words : wordsHeard()) lines += words + "\n";
    if (!showPlots(wasShown)) {
        runAgainTo(wasShown, wasShown + 1);
        markAllChanged();
    }
    return hand(std::move(lines));
}

// The plots of the record that made plot i (from 0): first=F end=E.
EMSCRIPTEN_KEEPALIVE const char* quorl_record_plots(double i) {
    const PlotRange r = recordPlots(static_cast<long long>(i));
    return handWords(word("first", r.first) + word("end", r.end));
}

// The last plot before plot i at the same grid pixel, or -1.
EMSCRIPTEN_KEEPALIVE double quorl_earlier_at_same_pixel(double i) {
    return static_cast<double>(earlierPlotAtSamePixel(static_cast<long long>(i)));
}

EMSCRIPTEN_KEEPALIVE double quorl_plot_count() { return static_cast<double>(plotCount()); }
EMSCRIPTEN_KEEPALIVE double quorl_shown() { return static_cast<double>(shownCount()); }
EMSCRIPTEN_KEEPALIVE int quorl_changed() { return actionChangedCanvas(); }
EMSCRIPTEN_KEEPALIVE int quorl_new_timeline() { return actionMadeTimeline(); }
EMSCRIPTEN_KEEPALIVE double quorl_next_delayed(double i) { return static_cast<double>(nextDelayed(static_cast<long long>(i))); }

// Plot i (from 0), where the log keeps it: x= y= r= g= b=; or nothing.
EMSCRIPTEN_KEEPALIVE const char* quorl_plot(double i) {
    const long long index = static_cast<long long>(i) - firstLogged();
    if (index < 0 || index >= loggedCount()) return hand("");
    const LoggedPlot& p = loggedPlot(index);
    return handWords(word("x", p.x) + word("y", p.y) + word("r", p.drew.r) + word("g", p.drew.g) + word("b", p.drew.b));
}

// The last plot before plot end (from 0) at a grid pixel, and what made it:
// i= line= column= mode=, or i=-1 when the log holds none there.
EMSCRIPTEN_KEEPALIVE const char* quorl_last_plot_at(int x, int y, double end) {
    const long long i = lastPlotAt(x, y, static_cast<long long>(end));
    if (i < 0) return hand("i=-1");
    const RecordPlace r = recordOfPlot(i);
    return handWords(word("i", i) + word("line", r.line) + word("column", r.column) +
                     word("mode", modeName(static_cast<DrawMode>(r.mode))));
}

// The tool of the record that makes plot i (from 0), as the tools' words
// name it; "" past the last plot.
EMSCRIPTEN_KEEPALIVE const char* quorl_plot_tool(double i) {
    const long long plot = static_cast<long long>(i);
    if (plot < 0 || plot >= plotCount()) return hand("");
    return hand(modeName(static_cast<DrawMode>(recordOfPlot(plot).mode)));
}

// What changed on the canvas since the last call: wiped=1 when it was
// cleared white first, then the rectangle drawn on, x0= y0= x1= y1=.
EMSCRIPTEN_KEEPALIVE const char* quorl_take_changed() {
    const CanvasChange c = takeChanged();
    const ScreenRect& r = c.drawn;
    return handWords(word("wiped", c.wiped ? 1 : 0) + word("x0", r.x0) + word("y0", r.y0) + word("x1", r.x1) +
                     word("y1", r.y1));
}

EMSCRIPTEN_KEEPALIVE const Rgb8* quorl_pixels() { return memoryFrameBuffer.pixels.data(); }
EMSCRIPTEN_KEEPALIVE int quorl_width() { return memoryFrameBuffer.width; }
EMSCRIPTEN_KEEPALIVE int quorl_height() { return memoryFrameBuffer.height; }
EMSCRIPTEN_KEEPALIVE const char* quorl_messages() { return actionMessages().c_str(); }
EMSCRIPTEN_KEEPALIVE const char* quorl_action() { return lastAction().what.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* quorl_recording() { return recordedText().c_str(); }
// The recording's length, and how many times it was started afresh rather
// than added to: the page keeps a copy by taking what was added alone.
EMSCRIPTEN_KEEPALIVE double quorl_recording_length() { return static_cast<double>(recordedText().size()); }
EMSCRIPTEN_KEEPALIVE double quorl_recording_replacements() { return static_cast<double>(recordingReplacements()); }

// The line of the descriptor at a line number (from 1), up to 200 bytes.
EMSCRIPTEN_KEEPALIVE const char* quorl_descriptor_line(double number) {
    const std::string& descriptor = descriptorText();
    size_t start = 0;
    for (long long n = 1; n < static_cast<long long>(number); ++n) {
        start = descriptor.find('\n', start);
        if (start == std::string::npos) return hand("");
        ++start;
    }
    const size_t end = std::min(descriptor.find('\n', start), descriptor.size());
    return hand(descriptor.substr(start, std::min<size_t>(end - start, 200)));
}

// A recording replayed onto the canvas in place of the descriptor, in a
// window of the given size at the pixel size its header names, with the
// tool, colour and delay the user has now (given back quietly, as no key
// is pressed): what undo and redo go back and forth between.
EMSCRIPTEN_KEEPALIVE void quorl_restore(const char* bytes, int length, int width, int height) {
    const ProgramState now = programState;
    quorl_set_descriptor(bytes, length);
    const RecordHeader header = readRecordHeader(descriptorText().substr(0, 64));
    quorl_start(width, height, header.pixelSize ? header.pixelSize : now.pixelSize, now.delayEnabled);
    if (programState.drawMode != now.drawMode) chooseTool(now.drawMode);
    programState.currentColor = now.currentColor;
    stateAfterIs(programState);
}

// mode= colour= pixel_size= delay=: the mode's name, the first palette digit
// of the colour, the pixel size and 0 or 1.
EMSCRIPTEN_KEEPALIVE const char* quorl_state() {
    const ProgramState& s = programState;
    int digit = -1;
    for (int i = 0; i < 10 && digit < 0; ++i)
        if (palette[i] == s.currentColor) digit = i;  // white is 0, the first of its keys
    return handWords(word("mode", modeName(s.drawMode)) + word("colour", digit) + word("pixel_size", s.pixelSize) +
                     word("delay", s.delayEnabled ? 1 : 0));
}

// The checker's findings for the descriptor, one a line, LINE:COLUMN:
// severity: message, at most limit of them and then how many more there are.
EMSCRIPTEN_KEEPALIVE const char* quorl_check(int width, int height, int pixelSize, int limit) {
    const std::string& descriptor = descriptorText();
    if (descriptor.empty()) return hand("");
    // Opened to be read only: the text is not written through it.
    std::FILE* file = fmemopen(const_cast<char*>(descriptor.data()), descriptor.size(), "r");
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
                 severityName(f.severity) + ": " + f.message + "\n";
    });
    std::fclose(file);
    if (hidden > 0) found += std::to_string(hidden) + " more findings not shown\n";
    return hand(found);
}

}  // extern "C"
