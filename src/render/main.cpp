// quorl-render: replays a descriptor as the window's first redisplay would,
// on the in-memory frame buffer, and writes a PNG, checks the file or traces
// every plot.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "canvas/memory_frame_buffer.h"
#include "canvas/plot_reason.h"
#include "descriptor/descriptor_check.h"
#include "descriptor/descriptor_player.h"
#include "descriptor/printable.h"
#include "files/output_file.h"
#include "render/animation.h"
#include "render/check_files.h"
#include "render/compare_lists.h"
#include "render/frames.h"
#include "render/input_file.h"
#include "render/messages.h"
#include "render/options.h"
#include "render/outputs.h"
#include "render/png_file.h"
#include "render/replay_input.h"
#include "record/record_header.h"
#include "record/recorder.h"
#include "replay/replay.h"
#include "state/console.h"
#include "state/program_state.h"

namespace {

// The window's size, pixel sizes and pace as the program has them.
const std::string WINDOW = std::to_string(DEFAULT_WINDOW_WIDTH) + "x" + std::to_string(DEFAULT_WINDOW_HEIGHT);
const std::string SMALL = std::to_string(PIXEL_SIZES[0]), BIG = std::to_string(PIXEL_SIZES[1]);
// Has to stay below WINDOW, SMALL and BIG: globals of one source file are initialised in the order
// they are defined, and this text is built from those strings.
const std::string HELP =
    "Usage: quorl-render [OPTION]... FILE -o IMAGE.png\n"
    "       quorl-render [OPTION]... FILE --animate ANIMATION.gif|.webp\n"
    "       quorl-render [OPTION]... FILE --trace\n"
    "       quorl-render --check [OPTION]... FILE...\n"
    "       quorl-render --compare [OPTION]... FILE LIST...\n"
    "\n"
    "Replays the descriptor FILE as quorl's window shows it on its first redisplay\n"
    "(" + WINDOW + ", pixel size " + SMALL + ", white canvas, black, point mode), without a window.\n"
    "FILE may be - for standard input.\n"
    "\n"
    "  -o, --output=IMAGE   write the window's image as a PNG; - for standard output\n"
    "      --size=WxH       the window size in screen pixels (default " + WINDOW + ")\n"
    "      --pixel-size=N   " + SMALL + " or " + BIG + " screen pixels per grid pixel (default " + SMALL + ")\n"
    "      --trace          one line per plotted grid pixel on standard output:\n"
    "                       x y r g b, the colour as 8-bit levels, in plotting order\n"
    "      --explain        with --trace: after the five fields, why the pixel is\n"
    "                       plotted, as key=value words (line= col= tool= ...)\n"
    "      --check          report what each replay would skip or where it would\n"
    "                       stop, as FILE:LINE:COLUMN: error|warning: message,\n"
    "                       and note: what only the window skips (ELLIPSE, DDA)\n"
    "      --max-findings=N show at most N findings per file (default 1000; 0: all)\n"
    "      --compare        compare each LIST, the pixels a program of yours plotted\n"
    "                       (one a line: x y, x,y or (x, y), then its decision value\n"
    "                       if you like; - for standard input), with FILE's plotting:\n"
    "                       a verdict line each, then the first plot that differs\n"
    "                       and why; with -o and one LIST, a picture of it over the\n"
    "                       canvas\n"
    "      --brief          with --compare: the verdict lines alone\n"
    "      --tie=RULE       the step a line takes at a tie, d = 0 (a circle's p = 0):\n"
    "                       diagonal, as the window (default), or straight, for\n"
    "                       drawing, --trace and --compare alike\n"
    "      --start=END      the end a line is walked from: left, as the window\n"
    "                       (default; a vertical line from its first point), or\n"
    "                       first, the point given first\n"
    "      --verbose        show the replay's mode messages on standard error\n"
    "      --animate=FILE   write the plotting as an animation, .gif or .webp: frame\n"
    "                       k is the canvas after the first k plots (several at a time\n"
    "                       when the replay is long); the last frame is the PNG's\n"
    "      --plots-per-frame=N  plots added by each frame (default: the window's pace,\n"
    "                       " + std::to_string(pixelDelayMilliseconds(PIXEL_SIZES[0])) + " ms a plot at pixel size " + SMALL +
    " and " + std::to_string(pixelDelayMilliseconds(PIXEL_SIZES[1])) + " ms at " + BIG + ", sped up to\n"
    "                       last about 15 s at most)\n"
    "      --frame-rate=FPS frames per second (default: the window's pace)\n"
    "      --duration=SECONDS   the whole animation's length, instead\n"
    "      --hold=SECONDS   how long the last frame stays (default 2)\n"
    "      --no-loop        play once (default: loop)\n"
    "  -h, --help           this text\n"
    "      --version        the version\n"
    "\n"
    "Exit status: 0 on success (--check: no findings; --compare: every list is\n"
    "the same), 1 when --check has findings or a list differs, 2 when a file\n"
    "cannot be read or written, a list is refused or the options are wrong.\n";

// Called by replay for each plot, or by animate's own callback when an animation is written as
// well. The colour is printed as the 8-bit levels quantize gives.
void tracePlot(int x, int y, Color color) {
    const Rgb8 level = quantize(color);
    std::printf("%d %d %d %d %d\n", x, y, level.r, level.g, level.b);
}

// With --explain, the tools' words for the next plot wait here.
std::string reason;
// Set as the reason listener by render. The words arrive before the plot they explain, so they are
// kept until traceExplainedPlot prints them.
void keepReason(const std::string& words) { reason = words; }

// The same five fields as tracePlot, then the place of the record being played, the kept words and
// placeWord's. The position is asked for during the plot, while that record is still the one
// playing.
void traceExplainedPlot(int x, int y, Color color) {
    const Rgb8 level = quantize(color);
    const RecordPosition record = playingRecord();
    std::printf("%d %d %d %d %d line=%lld col=%lld %s%s\n", x, y, level.r, level.g, level.b, record.line, record.column,
                reason.c_str(), placeWord().c_str());
}

int writeImage(OutputFile& out) {
    int error = 0;
    // Cleared so that an older error is not reported as this one; if writing fails without setting
    // errno, EIO stands in. The code is saved before abandonOutput, whose own calls may change
    // errno.
    errno = 0;
    if (!writePng(out.stream)) {
        const int code = errno ? errno : EIO;
        abandonOutput(out);
        return failWith(outputName(out) + ": " + std::strerror(code));
    }
    if (!finishOutput(out, error)) return failWith(outputName(out) + ": " + std::strerror(error));
    return 0;
}

// The replay twice: once to count its plots, which sets the pace, once to
// draw the frames.
int animate(std::FILE* file, const std::string& name, const Options& o, AnimationFormat format,
            OutputFile& movie) {
    long long total = 0;
    // This pass only counts; nothing is traced in it, or --trace would print each plot twice. An
    // early return leaves the movie for render to abandon.
    if (int status = replay(file, name, o, [&](int, int, Color) { ++total; }, nullptr)) return status;
    // The second replay reads the same stream from its start, which is why render passes the input
    // through rereadable first.
    std::rewind(file);
    FrameMaker maker;
    maker.format = format;
    // notePlot divides by plotsPerFrame, where a wished 0 means not chosen, so the pace has to be
    // settled before the second replay begins.
    maker.pace = settlePace(o.pace, total, memoryFrameBuffer.pointSize, format);
    std::string error;
    const int width = memoryFrameBuffer.width, height = memoryFrameBuffer.height;
    if (format == AnimationFormat::GIF) maker.gif = beginGif(movie.stream, width, height, o.pace.loop, error);
    else maker.webp = beginWebp(movie.stream, width, height, o.pace.loop, error);
    // Just one of the two writers was begun, so both being null means that it failed. No writer is
    // left to end here.
    if (!maker.gif && !maker.webp) {
        abandonOutput(movie);
        return failWith(outputName(movie) + ": " + error);
    }
    const auto plot = [&](int x, int y, Color color) {
        // The trace line comes out before the plot is counted, and only in this second replay, so
        // --trace and --animate work together in one run.
        if (o.trace) (o.explain ? traceExplainedPlot : tracePlot)(x, y, color);
        notePlot(maker);
    };
    // The last argument takes a frame without counting a plot. Frames taken after each
    // plotsPerFrame plots come from notePlot instead.
    const int status = replay(file, name, o, plot, [&] { takeFrame(maker); });
    // Done even when the replay failed, and the writer is ended below whatever finishFrames
    // returns, because ending it is what frees it.
    bool ok = finishFrames(maker);
    error = maker.error;
    // The end call stands left of && so that it runs even when a frame has failed; the other way
    // round, a false ok would skip it and leak the writer.
    if (format == AnimationFormat::GIF) ok = endGif(maker.gif, error) && ok;
    else ok = endWebp(maker.webp, error) && ok;
    // A failed end may have overwritten error. The first frame's failure is the cause worth
    // telling, so it is put back when there is one.
    if (!ok) error = maker.error.empty() ? error : maker.error;
    // A replay that failed goes before a writing error: its status is returned as it is, and the
    // writer's error is not reported.
    if (status != 0 || !ok) {
        abandonOutput(movie);
        return status != 0 ? status : failWith(outputName(movie) + ": " + error);
    }
    if (int code = 0; !finishOutput(movie, code)) return failWith(outputName(movie) + ": " + std::strerror(code));
    return 0;
}

// An output that is the input itself (or the other output), by whatever
// name, would destroy what is read or written: false with why.
bool outputsApart(const Options& o, const OutputFile& out, const OutputFile& movie, std::string& why) {
    // Either output may still be as it was constructed, when its option was not given.
    for (const OutputFile* given : {&out, &movie})
        if (!outputIsNoInput(*given, o.descriptors[0], "the descriptor", why)) return false;
    // Compared only when both were asked for, so that an output nobody named is not taken for the
    // other.
    if (o.haveOutput && o.haveAnimation && sameTarget(out.target, movie.target)) {
        why = printable(o.output) + ": -o and --animate name the same file";
        return false;
    }
    return true;
}

// Both outputs found, checked against the input and each other, and
// started, before any replay: a refused one costs none. False with why.
bool prepareOutputs(const Options& o, OutputFile& out, OutputFile& movie, AnimationFormat& format, std::string& why) {
    // What went wrong in finding each output is held back in strings of its own, so that a clash
    // of names or a wrong extension is reported first.
    std::string movieProblem, outProblem;
    const bool movieFound = !o.haveAnimation || findNamedOutput(o.animation, movie, movieProblem);
    const bool outFound = !o.haveOutput || findNamedOutput(o.output, out, outProblem);
    // Comes before anything is started, so an output that is also the input is refused while the
    // input is still untouched.
    if (!outputsApart(o, out, movie, why)) return false;
    if (o.haveAnimation && !animationFormatOf(o.animation, format)) {
        why = printable(o.animation) + ": --animate writes .gif or .webp";
        return false;
    }
    if (!movieFound) {
        why = movieProblem;
        return false;
    }
    if (o.haveOutput && !pngName(o.output, why)) {
        why = printable(o.output) + ": " + why;
        return false;
    }
    if (!outFound) {
        why = outProblem;
        return false;
    }
    // The movie is started first, and if that fails the image is not started at all. On failure
    // one of them may be open already, so render abandons both.
    return (!o.haveAnimation || startNamedOutput(movie, why)) && (!o.haveOutput || startNamedOutput(out, why));
}

// Needs at least one descriptor and replays only the first. Order matters: outputs are prepared,
// then the input is opened and replayed, and the image is written last from the canvas the replay
// left.
int render(const Options& o) {
    if (o.explain) setReasonListener(keepReason);
    OutputFile out, movie;
    AnimationFormat format = AnimationFormat::GIF;
    if (std::string why; !prepareOutputs(o, out, movie, format, why)) {
        abandonOutput(movie);
        abandonOutput(out);
        return failWith(why);
    }
    const std::string& path = o.descriptors[0];
    const std::string name = printable(inputName(path));
    std::string error;
    std::FILE* file = openInput(path, error);
    // Only an animation reads the input twice; an image or a trace takes a pipe as it comes,
    // without a temporary copy. On failure rereadable has closed the stream and returns null,
    // which the next line reports.
    if (file && o.haveAnimation) file = rereadable(file, MAX_INPUT_BYTES, error);
    int status = file ? 0 : failWith(name + ": " + error);
    if (status == 0 && o.haveAnimation) status = animate(file, name, o, format, movie);
    else if (status == 0)
        status = replay(file, name, o, o.trace ? (o.explain ? traceExplainedPlot : tracePlot) : nullptr, nullptr);
    // Also reached when opening failed; closeInput does nothing with a null stream.
    closeInput(file);
    if (status != 0 && o.haveAnimation && movie.stream) abandonOutput(movie);
    // With no image asked for, as with --trace alone, the replay's status is the answer. With one,
    // a failed replay gives the image up rather than writing a half-drawn canvas.
    if (status != 0 || !o.haveOutput) {
        if (o.haveOutput) abandonOutput(out);
        return status;
    }
    // Any animation is finished by now, so a failure here concerns the image alone.
    return writeImage(out);
}

}  // namespace

int main(int argc, char** argv) {
    // Comes first, before any output can have been started.
    removeTemporariesOnSignals();
    Options options;
    // A wrong option is reported even beside --help or --version.
    if (std::string why; !parseOptions(argc, argv, options, why)) return finalStatus(failWith(why + " (see --help)"));
    // With both given, --help wins over --version. Neither looks at the descriptors.
    if (options.help) return say(HELP);
    if (options.version) return say("quorl-render " QUORL_VERSION "\n");
    // Taken before --check and rendering; here the first name is the descriptor and the rest are
    // lists, while render uses the first name only and checkFiles treats every name as a
    // descriptor.
    if (options.compare) return finalStatus(compareLists(options));
    return finalStatus(options.check ? checkFiles(options) : render(options));
}
