// The program as the web page drives it, from its worker: the window's
// state, keys, tools, player, checker and recorder on the in-memory canvas.
// Each call is one action. Its plots are logged (web_timeline.cpp) so that
// the page can step through them; why a plot was made is found out only
// when the page asks, by running the action again from the state before it
// and listening at that plot alone.
#include <GL/freeglut_std.h>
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
#include "record/record_header.h"
#include "record/recorder.h"
#include "record/recording_sink.h"
#include "replay/replay.h"
#include "state/console.h"
#include "state/program_state.h"
#include "tools/tool_table.h"
#include "tools/tools.h"
#include "web/web_rerun.h"
#include "web/web_timeline.h"

// Q ends a replay, as in the renderer; there is no process to end.
void quitProgram() { programState.quitRequested = true; }

namespace {

// An action, kept to be run again.
struct Action {
    enum Kind { START, RESHAPE, PIXEL_SIZE, KEY, MOUSE, MOTION } kind = START;
    int a = 0, b = 0, c = 0, d = 0;
};

Action last;
ProgramState before, after;  // around the last action
std::string what;            // what the user did, for plots no record made
std::string messages;        // the console text of the action
std::string descriptor;      // the editor's text, replayed at every redisplay
std::string text;            // the last text handed to the page
unsigned long clearsSeen = 0;
bool logging = false;        // the plots are the user's, not a run again

void keepMessage(const std::string& message) { messages += message; }
void dropMessage(const std::string&) {}

RecordPosition placeLogged{-1, -1};  // of the last plot logged

// A clear since the last plot: what was logged no longer leads to the canvas.
void noticeClears() {
    if (memoryFrameBuffer.clears == clearsSeen) return;
    clearsSeen = memoryFrameBuffer.clears;
    logCleared();
}

void logThisPlot(int x, int y, Color color) {
    noticeClears();
    const RecordPosition record = programState.replayingDescriptor ? playingRecord() : RecordPosition{};
    if (plotCount() == 0 || record.line != placeLogged.line || record.column != placeLogged.column) {
        logRecordBegun(record.line, record.column, programState.drawMode);
        placeLogged = record;
    }
    logPlot(x, y, quantize(color), memoryFrameBuffer.replaced);
}

const char* hand(std::string value) {
    text = std::move(value);
    return text.c_str();
}

// Answers are "key=value" words, as a plot's reasons are: the page reads
// them by name, never by position.
std::string word(const char* key, long long value) { return std::string(key) + "=" + std::to_string(value) + " "; }
std::string word(const char* key, const std::string& value) { return std::string(key) + "=" + value + " "; }
const char* handWords(std::string words) {
    if (!words.empty()) words.pop_back();
    return hand(std::move(words));
}

std::string at(int x, int y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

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

void perform(const Action& act) {
    switch (act.kind) {
        case Action::START:
            startProgram(act.a, act.b, act.c);
            programState.delayEnabled = act.d != 0;
            replayDescriptor();
            break;
        case Action::RESHAPE:  // GLUT's resize, then the redisplay that follows it
            reshape(act.a, act.b);
            replayDescriptor();
            break;
        case Action::PIXEL_SIZE:
            // The key B, which clears, then the redisplay a resize would
            // bring, so the descriptor is drawn at the new size.
            if (act.a != programState.pixelSize) pressKey('b');
            replayDescriptor();
            break;
        case Action::KEY: pressKey(static_cast<unsigned char>(act.a)); break;
        case Action::MOUSE: mouse(act.a, act.b, act.c, act.d); break;
        case Action::MOTION: motion(act.a, act.b); break;
    }
}

// Whether the action starts from a cleared canvas, so that running it again
// needs nothing of the canvas before it.
bool clearsFirst(const Action& act) {
    return act.kind == Action::START || act.kind == Action::RESHAPE || act.kind == Action::PIXEL_SIZE;
}

bool changedByLast = false;  // the last action changed the canvas (a clear counts, whatever was on it)
bool newTimeline = false;    // the last action's plots replaced the timeline

bool runAgainTo(long long to, long long from, PlotCollector* collector = nullptr, ReasonFilter filter = nullptr);

void run(const Action& act, std::string description) {
    // The canvas as the last action left it.
    if (!showPlots(plotCount())) {
        runAgainTo(plotCount(), plotCount() + 1);
        markAllChanged();
    }
    const Action lastBefore = last;
    const ProgramState beforeLast = before;
    const std::string whatLast = what;
    last = act;
    what = std::move(description);
    messages.clear();
    programState.quitRequested = false;
    before = programState;
    startLog();
    const unsigned long clearsBefore = clearsSeen = memoryFrameBuffer.clears;
    setConsoleSink(keepMessage);
    memoryFrameBuffer.onPlot = logThisPlot;
    logging = true;
    perform(act);
    logging = false;
    memoryFrameBuffer.onPlot = nullptr;
    noticeClears();
    const bool cleared = memoryFrameBuffer.clears != clearsBefore;
    changedByLast = cleared || anyChanged();
    newTimeline = plotCount() > 0 || cleared;
    if (!newTimeline) {  // nothing to step through: the last action's plots stay
        keepPreviousLog();
        last = lastBefore;
        before = beforeLast;
        what = whatLast;
    }
    after = programState;
}

// Running the last action again, as far as one plot, listening to the plots
// from one on.
struct Rerun {
    long long listenFrom = 0;  // the first plot heard, from 1
    long long target = 0;      // the last, from 1
    long long seen = 0;
    std::string heard;         // the words of the last plot heard
    std::vector<std::string> words;  // of every plot heard, in order
    bool reached = false;
    PlotCollector* collector = nullptr;  // takes every plot, instead of words
};
Rerun rerun;

void hearReason(const std::string& words) { rerun.heard = words; }

void countPlot(int x, int y, Color) {
    ++rerun.seen;
    const RecordPosition record = programState.replayingDescriptor ? playingRecord() : RecordPosition{0, 0};
    if (rerun.collector) {
        rerun.collector->take(x, y, record.line, record.column, programState.drawMode,
                              reasonsWanted() ? std::string_view(rerun.heard) : std::string_view());
    } else if (rerun.seen >= rerun.listenFrom) {
        std::string place;
        if (programState.replayingDescriptor)
            place = "line=" + std::to_string(record.line) + " col=" + std::to_string(record.column) + " ";
        rerun.words.push_back(place + rerun.heard + placeWord());
    }
    // The first plot heard explains itself next.
    if (rerun.seen == rerun.listenFrom - 1 && rerun.listenFrom <= rerun.target) setReasonListener(hearReason);
    if (rerun.seen < rerun.target) return;
    rerun.reached = true;
    setReasonListener(nullptr);
    memoryFrameBuffer.frozen = true;        // whatever the tool still does draws nothing
    programState.quitRequested = true;      // and a replay reads no further
}

// Brings the canvas to after `to` plots by running the action again from
// the state before it, hearing the reasons of the plots from `from` on (from
// 1; none when from > to). False when the canvas before the action cannot
// be had again.
bool runAgainTo(long long to, long long from, PlotCollector* collector, ReasonFilter filter) {
    if (!clearsFirst(last) && !showPlots(0)) return false;
    rerun = Rerun{};
    rerun.listenFrom = from;
    rerun.target = to;
    rerun.collector = collector;
    programState = before;
    setConsoleSink(dropMessage);
    holdRecording(true);
    setReasonTracking(true);
    setReasonContext("");  // nothing heard before is left over
    memoryFrameBuffer.onPlot = countPlot;
    if (from == 1) setReasonListener(hearReason, filter);
    if (to == 0) memoryFrameBuffer.frozen = true;
    perform(last);
    memoryFrameBuffer.onPlot = nullptr;
    memoryFrameBuffer.frozen = false;
    setReasonListener(nullptr);
    setReasonTracking(false);
    holdRecording(false);
    setConsoleSink(keepMessage);
    programState = after;
    setShownCount(to);
    return true;
}

}  // namespace

bool collectLastAction(PlotCollector& collector, ReasonFilter filter) {
    const bool ran = runAgainTo(plotCount(), 1, &collector, filter);
    if (ran) markAllChanged();
    return ran;
}

std::string wordsOfLastAction(long long k) {
    if (k < 1 || k > plotCount() || !runAgainTo(k, k)) return "";
    markAllChanged();
    return rerun.reached ? rerun.words.back() : "";
}

// The delay becomes a mark on the plot: the page waits, never the program.
void waitPixelDelay() {
    if (logging && programState.delayEnabled && !programState.replayingDescriptor) markLastDelayed();
}

extern "C" {

// The descriptor to replay at every redisplay, as bytes: a NUL or a
// byte-order mark in it is read as the renderer reads it from a file.
EMSCRIPTEN_KEEPALIVE void quorl_set_descriptor(const char* bytes, int length) {
    descriptor.assign(bytes, static_cast<size_t>(length > 0 ? length : 0));
}

// The program anew in a window of the given size and pixel size, its
// descriptor replayed as at its first redisplay.
EMSCRIPTEN_KEEPALIVE void quorl_start(int width, int height, int pixelSize, int delay) {
    std::string ignored;
    stopRecording();
    startRecording("", "", ignored);
    run(Action{Action::START, width, height, pixelSize, delay}, "the descriptor's replay");
}

EMSCRIPTEN_KEEPALIVE void quorl_reshape(int width, int height) {
    run(Action{Action::RESHAPE, width, height}, "the descriptor's replay after a resize");
}

EMSCRIPTEN_KEEPALIVE void quorl_pixel_size(int size) {
    run(Action{Action::PIXEL_SIZE, size}, "the descriptor's replay at pixel size " + std::to_string(size));
}

EMSCRIPTEN_KEEPALIVE void quorl_key(int key) {
    run(Action{Action::KEY, key}, std::string("the key ") + static_cast<char>(key));
}

// The left button pressed and released, and drags: window coordinates,
// origin top left, as GLUT's callbacks take them.
EMSCRIPTEN_KEEPALIVE void quorl_press(int x, int y) {
    run(Action{Action::MOUSE, GLUT_LEFT_BUTTON, GLUT_DOWN, x, y}, "a click at grid " + at(gridColumnAt(x), gridRowAt(y)));
}

EMSCRIPTEN_KEEPALIVE void quorl_release(int x, int y) {
    run(Action{Action::MOUSE, GLUT_LEFT_BUTTON, GLUT_UP, x, y}, "a click at grid " + at(gridColumnAt(x), gridRowAt(y)));
}

EMSCRIPTEN_KEEPALIVE void quorl_motion(int x, int y) {
    run(Action{Action::MOTION, x, y}, "a drag to grid " + at(gridColumnAt(x), gridRowAt(y)));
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
    return hand(rerun.reached ? rerun.words.back() : "");
}

// The reasons of plots from..to (from 1), one a line, as quorl_reason gives
// each; the canvas stays where it was.
EMSCRIPTEN_KEEPALIVE const char* quorl_reasons(double from, double to) {
    const long long first = static_cast<long long>(from), last = static_cast<long long>(to);
    if (first < 1 || last < first || last > plotCount()) return hand("");
    const long long wasShown = shownCount();
    if (!runAgainTo(last, first)) return hand("");
    std::string lines;
    for (const std::string& words : rerun.words) lines += words + "\n";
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
EMSCRIPTEN_KEEPALIVE int quorl_changed() { return changedByLast; }
EMSCRIPTEN_KEEPALIVE int quorl_new_timeline() { return newTimeline; }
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
EMSCRIPTEN_KEEPALIVE const char* quorl_messages() { return messages.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* quorl_action() { return what.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* quorl_recording() { return recordedText().c_str(); }
// The recording's length, and how many times it was started afresh rather
// than added to: the page keeps a copy by taking what was added alone.
EMSCRIPTEN_KEEPALIVE double quorl_recording_length() { return static_cast<double>(recordedText().size()); }
EMSCRIPTEN_KEEPALIVE double quorl_recording_replacements() { return static_cast<double>(recordingReplacements()); }

// The line of the descriptor at a line number (from 1), up to 200 bytes.
EMSCRIPTEN_KEEPALIVE const char* quorl_descriptor_line(double number) {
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
    const RecordHeader header = readRecordHeader(descriptor.substr(0, 64));
    quorl_start(width, height, header.pixelSize ? header.pixelSize : now.pixelSize, now.delayEnabled);
    if (programState.drawMode != now.drawMode) chooseTool(now.drawMode);
    programState.currentColor = now.currentColor;
    after = programState;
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
    if (descriptor.empty()) return hand("");
    std::FILE* file = fmemopen(descriptor.data(), descriptor.size(), "r");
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
