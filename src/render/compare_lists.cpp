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

// Lists with decision values in them: a line's words are read then too;
// none past the plots the comparison keeps.
bool valuesGiven = false;
const PlotCollector* collecting = nullptr;
bool wanted() { return collecting && collecting->keeping() && wordsWanted(programState.drawMode, valuesGiven); }

// The program's plots of the descriptor, with the words a comparison reads.
int collect(std::FILE* file, const std::string& name, const Options& o, PlotCollector& collector) {
    collecting = &collector;
    setReasonListener(hear, wanted);
    const int status = replay(file, name, o, [&](int x, int y, Color) {
        const RecordPosition record = playingRecord();
        collector.take(x, y, record.line, record.column, programState.drawMode,
                       wanted() ? std::string_view(heard) : std::string_view());
    }, nullptr);
    setReasonListener(nullptr);
    collecting = nullptr;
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

// The picture -o writes: the shape's box on the canvas (the program's plots
// and the learner's pixels, with a margin), each grid pixel as large as 8
// screen pixels at least, so that a mark fits. The canvas's part is kept
// from the replay that drew it, before any replay again.
constexpr int MAX_PICTURE_SIDE = 8192;
constexpr int MARGIN = 2;  // grid pixels round the shape

struct Picture {
    int left = 0, bottom = 0, width = 0, height = 0;  // the canvas's part, in screen pixels
    int scale = 1, pointSize = 2;
    std::vector<Rgb8> canvas;  // that part, bottom row first
    long long pictureWidth() const { return static_cast<long long>(width) * scale; }
    long long pictureHeight() const { return static_cast<long long>(height) * scale; }
};

Picture pictureFor(const PlotTally& plots, const std::vector<LearnerPixel>& pixels) {
    const MemoryFrameBuffer& fb = memoryFrameBuffer;
    Picture p;
    p.pointSize = fb.pointSize;
    p.scale = fb.pointSize >= 8 ? 1 : (8 + fb.pointSize - 1) / fb.pointSize;
    const long long cols = (fb.width + fb.pointSize - 1) / fb.pointSize, rows = (fb.height + fb.pointSize - 1) / fb.pointSize;
    long long x0 = cols, y0 = rows, x1 = -1, y1 = -1;
    const auto take = [&](long long x, long long y) {
        if (x < 0 || y < 0 || x >= cols || y >= rows) return;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    };
    if (plots.any) take(std::max<long long>(plots.left, 0), std::max<long long>(plots.bottom, 0)),
                   take(std::min<long long>(plots.right, cols - 1), std::min<long long>(plots.top, rows - 1));
    for (const LearnerPixel& pixel : pixels) take(pixel.x, pixel.y);
    if (x1 < 0) x0 = 0, y0 = 0, x1 = cols - 1, y1 = rows - 1;  // nothing on the canvas: all of it
    x0 = std::max(0LL, x0 - MARGIN), y0 = std::max(0LL, y0 - MARGIN);
    x1 = std::min(cols - 1, x1 + MARGIN), y1 = std::min(rows - 1, y1 + MARGIN);
    p.left = static_cast<int>(x0 * fb.pointSize), p.bottom = static_cast<int>(y0 * fb.pointSize);
    p.width = static_cast<int>(std::min<long long>((x1 + 1) * fb.pointSize, fb.width) - p.left);
    p.height = static_cast<int>(std::min<long long>((y1 + 1) * fb.pointSize, fb.height) - p.bottom);
    return p;
}

bool pictureFits(const Picture& p, std::string& why) {
    if (p.pictureWidth() <= MAX_PICTURE_SIDE && p.pictureHeight() <= MAX_PICTURE_SIDE) return true;
    why = "a picture of the list over this shape would be " + std::to_string(p.pictureWidth()) + "x" +
          std::to_string(p.pictureHeight()) + ", larger than " + std::to_string(MAX_PICTURE_SIDE) + "x" +
          std::to_string(MAX_PICTURE_SIDE) + ": not written";
    return false;
}

void keepCanvas(Picture& p) {
    const MemoryFrameBuffer& fb = memoryFrameBuffer;
    p.canvas.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    for (int y = 0; y < p.height; ++y)
        std::copy_n(fb.pixels.begin() + static_cast<long long>(p.bottom + y) * fb.width + p.left, p.width,
                    p.canvas.begin() + static_cast<long long>(y) * p.width);
}

// The learner's pixels over the canvas's part: each as an orange frame with
// a dot, which reads apart from the program's filled pixels in greyscale too.
bool writeOverlay(std::FILE* out, const Picture& p, const std::vector<LearnerPixel>& pixels) {
    const int width = static_cast<int>(p.pictureWidth()), height = static_cast<int>(p.pictureHeight());
    const int block = p.pointSize * p.scale;
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb8 c = p.canvas[static_cast<size_t>(p.height - 1 - y / p.scale) * p.width + x / p.scale];
            unsigned char* at = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            at[0] = c.r, at[1] = c.g, at[2] = c.b;
        }
    const auto paint = [&](long long x, long long y) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        unsigned char* at = &rgb[(static_cast<size_t>(y) * width + static_cast<size_t>(x)) * 3];
        at[0] = 255, at[1] = 128, at[2] = 0;
    };
    for (const LearnerPixel& pixel : pixels) {
        const long long left = (static_cast<long long>(pixel.x) * p.pointSize - p.left) * p.scale;
        const long long top = height - ((static_cast<long long>(pixel.y) + 1) * p.pointSize - p.bottom) * p.scale;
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

struct List {
    std::string name;
    std::vector<LearnerPixel> pixels;
};

// The lists read so far and not yet compared: as many as a quarter GiB of
// pixels holds, so that a class's lists cost one replay and memory stays
// bounded however many are named.
constexpr size_t BATCH_BYTES = size_t{256} << 20;
struct Batch {
    std::vector<List> lists;
    size_t bytes = 0;
};

// The descriptor, opened once and read again for each batch.
struct Shape {
    std::FILE* file = nullptr;
    std::string name;
    bool opened = false;
};

int compareBatch(const Options& o, Shape& shape, Batch& batch, OutputFile& out) {
    if (batch.lists.empty()) return 0;
    const std::string& path = o.descriptors[0];
    if (!shape.opened) {
        shape.opened = true;
        shape.name = printable(inputName(path));
        std::string error;
        shape.file = openInput(path, error);
        if (shape.file) shape.file = rereadable(shape.file, MAX_INPUT_BYTES, error);
        if (!shape.file) return failWith(shape.name + ": " + error);
    }
    if (!shape.file) return 2;
    std::rewind(shape.file);
    valuesGiven = false;
    size_t longest = 0;
    for (const List& list : batch.lists) {
        longest = std::max(longest, list.pixels.size());
        for (const LearnerPixel& p : list.pixels) valuesGiven = valuesGiven || p.hasValue;
    }
    PlotCollector collector;
    collector.keepFor(longest);
    // As many plots as the longest list, most likely: no copying as they come.
    collector.plots.reserve(longest);
    if (const int status = collect(shape.file, shape.name, o, collector)) return status;
    const Grid grid{programState.gridCols, programState.gridRows};
    Picture picture;
    if (o.haveOutput) {
        picture = pictureFor(collector.tally, batch.lists.back().pixels);
        if (std::string why; !pictureFits(picture, why)) return failWith(printable(o.output) + ": " + why);
        keepCanvas(picture);
    }
    // Verdicts alone need no reasons.
    const WordsAt wordsAt = o.brief ? WordsAt() : [&](long long k) { return wordsOfPlot(shape.file, shape.name, o, k); };
    int worst = 0;
    for (const List& list : batch.lists) {
        const Comparison c = compare(collector, list.pixels, grid, givenLines(shape.file), wordsAt);
        std::string said = verdictLine(list.name, c) + "\n";
        if (!o.brief)
            for (const std::string& line : explanation(c)) said += "  " + line + "\n";
        if (say(said) != 0) worst = 2;
        if (worst < 2 && !c.same) worst = 1;
    }
    if (!o.haveOutput || worst == 2) return worst;
    if (std::string why; !startNamedOutput(out, why)) return failWith(why);
    errno = 0;
    if (!writeOverlay(out.stream, picture, batch.lists.back().pixels)) {
        const int why = errno ? errno : EIO;
        abandonOutput(out);
        return failWith(printable(o.output) + ": " + std::strerror(why));
    }
    if (int code = 0; !finishOutput(out, code)) return failWith(printable(o.output) + ": " + std::strerror(code));
    return worst;
}

// -o is found before anything is read, and held to rendering's rules: not
// the descriptor nor the list, by any name.
bool outputAllowed(const Options& o, OutputFile& out, std::string& why) {
    if (!pngName(o.output, why)) {
        why = printable(o.output) + ": " + why;
        return false;
    }
    if (!findNamedOutput(o.output, out, why)) return false;
    for (size_t i = 0; i < o.descriptors.size(); ++i)
        if (!outputIsNoInput(out, o.descriptors[i], i == 0 ? "the descriptor" : "the list", why)) return false;
    return true;
}

}  // namespace

int compareLists(const Options& o) {
    OutputFile out;
    if (std::string why; o.haveOutput && !outputAllowed(o, out, why)) {
        abandonOutput(out);
        return failWith(why);
    }
    int worst = 0;
    Shape shape;
    Batch batch;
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
        const size_t bytes = list.pixels.size() * sizeof(LearnerPixel);
        if (batch.bytes + bytes > BATCH_BYTES) {
            worst = std::max(worst, compareBatch(o, shape, batch, out));
            batch = Batch{};
        }
        batch.bytes += bytes;
        batch.lists.push_back(std::move(list));
    }
    worst = std::max(worst, compareBatch(o, shape, batch, out));
    closeInput(shape.file);
    abandonOutput(out);  // when it was never written
    return worst;
}
