// A learner's pixels against the last action's plotting, for the page's
// "Check my pixels": the comparison quorl-render --compare makes, run in the
// worker. The report is text; the learner's pixels and which of them each
// plot was matched with stay here, for the page to read from memory. A
// comparison that would pass the program's memory is refused before it
// starts, and a long one tells where it stands as it goes.
#include <emscripten/emscripten.h>
#include <emscripten/heap.h>
#include <malloc.h>

#include <cmath>
#include <string>
#include <vector>

#include "compare/comparison.h"
#include "compare/comparison_cost.h"
#include "compare/learner_list.h"
#include "compare/report.h"
#include "state/program_state.h"
#include "web/web_rerun.h"
#include "web/web_timeline.h"

// Where a comparison stands, posted to the page unasked: stage 0 reads the
// list, 1 runs the action again, 2 compares.
EM_JS(void, tellProgress, (int stage, double done, double total), {
  postMessage({ progress: { stage: stage, done: done, total: total } });
});

namespace {

std::string report;
std::vector<int> pixels;   // x, y of each of the learner's pixels, in the list's order
std::vector<int> matched;  // the learner's pixel each plot was matched with, -1 for none
std::vector<double> values;  // the decision value given with each pixel, NaN for none
bool valuesGiven = false;
const PlotCollector* collecting = nullptr;

// None past the plots the comparison keeps.
bool wanted() { return collecting && collecting->keeping() && wordsWanted(programState.drawMode, valuesGiven); }

void listRead(double done, double total) { tellProgress(0, done, total); }
void plotsRun(long long done) { tellProgress(1, static_cast<double>(done), static_cast<double>(plotCount())); }

// What the program has: the most its memory may grow to, less what is in use.
MemoryRoom roomFor(double need) {
    const double most = static_cast<double>(emscripten_get_heap_max());
    return MemoryRoom{need, most - static_cast<double>(mallinfo().uordblks), most};
}

const char* refused(long long line, const std::string& reason, bool memory = false) {
    report = "refused=1 line=" + std::to_string(line) + (memory ? " memory=1" : "") + "\n" + reason;
    return report.c_str();
}

}  // namespace

extern "C" {

// Compares the list (bytes) with the last action's plots: "refused=1
// line=N" and the reason (memory=1 when the program has not the memory),
// or "same=0|1 plot=K" and the report's lines, the verdict first. The
// canvas is left after plot K (after all, when the same).
EMSCRIPTEN_KEEPALIVE const char* quorl_compare(const char* bytes, int length) {
    pixels.clear(), pixels.shrink_to_fit();
    matched.clear(), matched.shrink_to_fit();
    values.clear(), values.shrink_to_fit();
    const size_t size = static_cast<size_t>(length > 0 ? length : 0);
    const double area = static_cast<double>(programState.gridCols) * static_cast<double>(programState.gridRows);
    const MemoryRoom room = roomFor(comparisonBytes(static_cast<double>(size), static_cast<double>(plotCount()), area));
    if (const std::string why = memoryRefusal(room); !why.empty()) return refused(0, why, true);
    std::vector<LearnerPixel> list;
    ListProblem problem;
    if (!readLearnerList(std::string(bytes, size), list, problem, listRead)) return refused(problem.line, problem.reason);
    valuesGiven = false;
    for (const LearnerPixel& p : list) valuesGiven = valuesGiven || p.hasValue;
    PlotCollector collector;
    collector.keepFor(list.size());
    collector.progress = plotsRun;
    collecting = &collector;
    collectLastAction(collector, wanted);
    collecting = nullptr;
    tellProgress(2, 0, 1);
    const Grid grid{programState.gridCols, programState.gridRows};
    const Comparison c = compare(collector, list, grid, nullptr, wordsOfLastAction);
    for (const LearnerPixel& p : list) {
        pixels.push_back(p.x), pixels.push_back(p.y);
        values.push_back(!p.hasValue ? std::nan("") : p.fractional ? static_cast<double>(p.millionths) / 1e6
                                                                   : static_cast<double>(p.value));
    }
    matched = c.matched;
    report = "same=" + std::string(c.same ? "1" : "0") + " plot=" + std::to_string(c.plot) + "\n" +
             verdictLine("Your pixels", c);
    for (const std::string& line : explanation(c)) report += "\n" + line;
    return report.c_str();
}

EMSCRIPTEN_KEEPALIVE const int* quorl_compared_pixels() { return pixels.data(); }
EMSCRIPTEN_KEEPALIVE double quorl_compared_count() { return static_cast<double>(pixels.size() / 2); }
EMSCRIPTEN_KEEPALIVE const int* quorl_compared_matched() { return matched.data(); }
// How many plots quorl_compared_matched covers: the first ones, those kept;
// the others matched none.
EMSCRIPTEN_KEEPALIVE double quorl_compared_matched_count() { return static_cast<double>(matched.size()); }
EMSCRIPTEN_KEEPALIVE const double* quorl_compared_values() { return values.data(); }

}  // extern "C"
