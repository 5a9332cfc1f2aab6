#include "web/web_action_log.h"

#include "canvas/memory_frame_buffer.h"
#include "canvas/pixel_grid.h"
#include "descriptor/descriptor_player.h"
#include "state/console.h"
#include "web/web_timeline.h"

namespace {

struct Log {
    LastAction last;
    std::string messages;
    unsigned long clearsSeen = 0;
    RecordPosition placeLogged{-1, -1};  // of the last plot logged
    bool logging = false;                // the plots are the user's, not a run again
    bool changedCanvas = false;
    bool madeTimeline = false;
};
Log log;

void keepMessage(const std::string& message) { log.messages += message; }

// A clear since the last plot: what was logged no longer leads to the canvas.
void noticeClears() {
    if (memoryFrameBuffer.clears == log.clearsSeen) return;
    log.clearsSeen = memoryFrameBuffer.clears;
    logCleared();
}

void logThisPlot(int x, int y, Color color) {
    noticeClears();
    const RecordPosition record = programState.replayingDescriptor ? playingRecord() : RecordPosition{};
    if (plotCount() == 0 || record.line != log.placeLogged.line || record.column != log.placeLogged.column) {
        logRecordBegun(record.line, record.column, programState.drawMode);
        log.placeLogged = record;
    }
    logPlot(x, y, quantize(color), memoryFrameBuffer.replaced);
}

}  // namespace

void runAction(const Action& action, std::string description) {
    const LastAction lastBefore = log.last;
    log.last.action = action;
    log.last.what = std::move(description);
    log.messages.clear();
    programState.quitRequested = false;
    log.last.before = programState;
    startLog();
    const unsigned long clearsBefore = log.clearsSeen = memoryFrameBuffer.clears;
    setConsoleSink(keepMessage);
    memoryFrameBuffer.onPlot = logThisPlot;
    log.logging = true;
    perform(action);
    log.logging = false;
    memoryFrameBuffer.onPlot = nullptr;
    noticeClears();
    const bool cleared = memoryFrameBuffer.clears != clearsBefore;
    log.changedCanvas = cleared || anyChanged();
    log.madeTimeline = plotCount() > 0 || cleared;
    if (!log.madeTimeline) {  // nothing to step through: the last action's plots stay
        keepPreviousLog();
        log.last = lastBefore;
    }
    log.last.after = programState;
}

const LastAction& lastAction() { return log.last; }
void stateAfterIs(const ProgramState& state) { log.last.after = state; }
const std::string& actionMessages() { return log.messages; }
bool actionChangedCanvas() { return log.changedCanvas; }
bool actionMadeTimeline() { return log.madeTimeline; }
void keepConsoleMessages() { setConsoleSink(keepMessage); }

// The page's body of the per-pixel wait (canvas/pixel_delay.cpp is the
// window's and the renderer's; each program links one): the delay becomes
// a mark on the plot, and the page waits, never the program.
void waitPixelDelay() {
    if (log.logging && programState.delayEnabled && !programState.replayingDescriptor) markLastDelayed();
}
