#include "web/web_rerun.h"

#include "canvas/memory_frame_buffer.h"
#include "descriptor/descriptor_player.h"
#include "record/recorder.h"
#include "state/console.h"
#include "state/program_state.h"
#include "web/web_action_log.h"
#include "web/web_timeline.h"

namespace {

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
void dropMessage(const std::string&) {}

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

}  // namespace

bool runAgainTo(long long to, long long from, PlotCollector* collector, ReasonFilter filter) {
    const LastAction& last = lastAction();
    if (!clearsFirst(last.action) && !showPlots(0)) return false;
    rerun = Rerun{};
    rerun.listenFrom = from;
    rerun.target = to;
    rerun.collector = collector;
    programState = last.before;
    setConsoleSink(dropMessage);
    holdRecording(true);
    setReasonTracking(true);
    setReasonContext("");  // nothing heard before is left over
    memoryFrameBuffer.onPlot = countPlot;
    if (from == 1) setReasonListener(hearReason, filter);
    if (to == 0) memoryFrameBuffer.frozen = true;
    perform(last.action);
    memoryFrameBuffer.onPlot = nullptr;
    memoryFrameBuffer.frozen = false;
    setReasonListener(nullptr);
    setReasonTracking(false);
    holdRecording(false);
    keepConsoleMessages();
    programState = last.after;
    setShownCount(to);
    return true;
}

const std::vector<std::string>& wordsHeard() { return rerun.words; }
bool rerunReached() { return rerun.reached; }

void showLastActionWhole() {
    if (showPlots(plotCount())) return;
    runAgainTo(plotCount(), plotCount() + 1);
    markAllChanged();
}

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
