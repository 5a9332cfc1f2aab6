#include "render/compare_lists.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "canvas/memory_frame_buffer.h"
#include "canvas/plot_reason.h"
#include "compare/comparison.h"
#include "compare/learner_list.h"
#include "compare/report.h"
#include "descriptor/descriptor_player.h"
#include "descriptor/printable.h"
#include "files/output_file.h"
#include "record/recorder.h"
#include "render/input_file.h"
#include "render/messages.h"
#include "render/outputs.h"
#include "render/png_file.h"
#include "render/replay_input.h"
#include "state/program_state.h"

namespace {

std::string heard;  // the tools' words for the plot about to be made
void hear(const std::string& words) { heard = words; }

// The plot's words, after the record's place, as --trace --explain gives them.
std::string wordsWithPlace() {
    const RecordPosition record = playingRecord();
    return "line=" + std::to_string(record.line) + " col=" + std::to_string(record.column) + " " + heard;
}

// Lists with decision values in them: a line's words are read then too.
bool valuesGiven = false;
bool wanted() { return wordsWanted(programState.drawMode, valuesGiven); }

// The program's plots of the descriptor, with the words a comparison reads.
int collect(std::FILE* file, const std::string& name, const Options& o, PlotCollector& collector) {
    setReasonListener(hear, wanted);
    const int status = replay(file, name, o, [&](int x, int y, Color) {
        const RecordPosition record = playingRecord();
        collector.take(x, y, record.line, record.column, programState.drawMode,
                       wanted() ? std::string_view(heard) : std::string_view());
    }, nullptr);
    setReasonListener(nullptr);
    return status;
}

// The words of plot k (from 1) alone, from the replay made again: the
// plots before it are tracked, not worded, and the replay stops there (the
// overlay's canvas was kept from the first).
long long plotsSeen = 0, plotWanted = 0;
bool isWantedPlot() { return plotsSeen + 1 == plotWanted; }

std::string wordsOfPlot(std::FILE* file, const std::string& name, const Options& o, long long k) {
    std::rewind(file);
    setReasonListener(hear, isWantedPlot);
    setReasonTracking(true);
    plotsSeen = 0, plotWanted = k;
    std::string words;
    replay(file, name, o, [&](int, int, Color) {
        if (++plotsSeen != k) return;
        words = wordsWithPlace();
        memoryFrameBuffer.frozen = true;    // whatever the tool still does draws nothing
        programState.quitRequested = true;  // and the replay reads no further
    }, nullptr);
    memoryFrameBuffer.frozen = false;
    setReasonTracking(false);
    setReasonListener(nullptr);
    return words;
}

// The learner's pixels over the canvas, for one list: each grid pixel as
// large as 8 screen pixels at least, so that a mark fits; the learner's as
// an orange frame with a dot, which reads apart from the program's filled
// pixels in greyscale too.
bool writeOverlay(std::FILE* out, const std::vector<LearnerPixel>& pixels) {
    const MemoryFrameBuffer& fb = memoryFrameBuffer;
    const int scale = fb.pointSize >= 8 ? 1 : (8 + fb.pointSize - 1) / fb.pointSize;
    const int width = fb.width * scale, height = fb.height * scale, block = fb.pointSize * scale;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb8 c = fb.pixels[static_cast<size_t>(fb.height - 1 - y / scale) * fb.width + x / scale];
            unsigned char* at = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            at[0] = c.r, at[1] = c.g, at[2] = c.b;
        }
    const auto paint = [&](long long x, long long y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* at = &rgb[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3];
        at[0] = 255, at[1] = 128, at[2] = 0;
    };
    for (const LearnerPixel& p : pixels) {
        const long long left = static_cast<long long>(p.x) * block, top = height - (static_cast<long long>(p.y) + 1) * block;
        if (left >= width || top >= height || left + block <= 0 || top + block <= 0) continue;
        for (long long i = 0; i < block; ++i)
            for (const long long edge : {0LL, 1LL, block - 2LL, block - 1LL}) {
                paint(left + i, top + edge);
                paint(left + edge, top + i);
            }
        for (long long dy = block / 2 - 1; dy <= block / 2; ++dy)
            for (long long dx = block / 2 - 1; dx <= block / 2; ++dx) paint(left + dx, top + dy);
    }
    return writePngRows(out, width, height, rgb.data());
}

std::string listName(const std::string& path) { return path == "-" ? "standard input" : printable(path); }

// A line record's given direction, read from the descriptor at its place:
// the file read once, the first time a diagnosis asks, if it is not too long.
GivenLine givenLines(std::FILE* file) {
    constexpr size_t LONGEST = 16 << 20;
    auto lines = std::make_shared<std::vector<std::string>>();
    auto read = std::make_shared<bool>(false);
    return [file, lines, read](long long line, long long column, long long& dx, long long& dy) {
        if (!*read) {
            *read = true;
            std::rewind(file);
            std::string text;
            char buffer[1 << 16];
            for (size_t n; text.size() <= LONGEST && (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
            if (text.size() > LONGEST) return false;
            for (size_t at = 0; at <= text.size();) {
                const size_t end = std::min(text.find('\n', at), text.size());
                lines->push_back(text.substr(at, end - at));
                at = end + 1;
            }
        }
        if (line < 1 || line > static_cast<long long>(lines->size()) || column < 1) return false;
        const std::string& record = (*lines)[static_cast<size_t>(line - 1)];
        if (static_cast<size_t>(column - 1) >= record.size()) return false;
        long long x1, y1, x2, y2;
        if (std::sscanf(record.c_str() + column - 1, "L %lld %lld %lld %lld", &x1, &y1, &x2, &y2) != 4) return false;
        dx = x2 - x1, dy = y2 - y1;
        return true;
    };
}

}  // namespace

int compareLists(const Options& o) {
    // The lists first, so that the replay reads the words they need.
    int worst = 0;
    struct List {
        std::string name;
        std::vector<LearnerPixel> pixels;
    };
    std::vector<List> lists;
    for (size_t i = 1; i < o.descriptors.size(); ++i) {
        const std::string& listPath = o.descriptors[i];
        List list{listName(listPath), {}};
        std::FILE* in = listPath == "-" ? stdin : std::fopen(listPath.c_str(), "rb");
        if (!in) {
            worst = failWith(list.name + ": " + std::strerror(errno));
            continue;
        }
        ListProblem problem;
        const bool read = readLearnerList(in, list.pixels, problem);
        if (in != stdin) std::fclose(in);
        if (!read) {
            worst = failWith(list.name + (problem.line ? ":" + std::to_string(problem.line) : "") + ": " + problem.reason);
            continue;
        }
        for (const LearnerPixel& p : list.pixels) valuesGiven = valuesGiven || p.hasValue;
        lists.push_back(std::move(list));
    }
    const std::string& path = o.descriptors[0];
    const std::string name = printable(inputName(path));
    std::string error;
    std::FILE* file = openInput(path, error);
    if (file) file = rereadable(file, MAX_INPUT_BYTES, error);
    if (!file) return failWith(name + ": " + error);
    PlotCollector collector;
    // As many plots as the longest list, most likely: no copying as they come.
    size_t longest = 0;
    for (const List& list : lists) longest = std::max(longest, list.pixels.size());
    collector.plots.reserve(longest);
    if (const int status = collect(file, name, o, collector)) {
        closeInput(file);
        return status;
    }
    const Grid grid{programState.gridCols, programState.gridRows};
    // The overlay's canvas, before any replay again.
    const MemoryFrameBuffer canvas = o.haveOutput ? memoryFrameBuffer : MemoryFrameBuffer{};
    // Verdicts alone need no reasons.
    const WordsAt wordsAt = o.brief ? WordsAt() : [&](long long k) { return wordsOfPlot(file, name, o, k); };
    for (const List& list : lists) {
        const Comparison c = compare(collector, list.pixels, grid, givenLines(file), wordsAt);
        std::string said = verdictLine(list.name, c) + "\n";
        if (!o.brief)
            for (const std::string& line : explanation(c)) said += "  " + line + "\n";
        if (say(said) != 0) worst = 2;
        if (worst < 2 && !c.same) worst = 1;
    }
    closeInput(file);
    if (!o.haveOutput || worst == 2 || lists.empty()) return worst;
    memoryFrameBuffer = canvas;
    OutputFile out;
    int code = 0;
    if (const std::string problem = findNamedOutput(o.output, out); !problem.empty()) return failWith(problem);
    if (const std::string problem = startNamedOutput(out); !problem.empty()) return failWith(problem);
    errno = 0;
    if (!writeOverlay(out.stream, lists.back().pixels)) {
        const int why = errno ? errno : EIO;
        abandonOutput(out);
        return failWith(printable(o.output) + ": " + std::strerror(why));
    }
    if (!finishOutput(out, code)) return failWith(printable(o.output) + ": " + std::strerror(code));
    return worst;
}
