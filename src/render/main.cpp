// quorl-render: replays a descriptor as the window's first redisplay would,
// on the in-memory frame buffer, and writes a PNG, checks the file or traces
// every plot.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "canvas/pixel_grid.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "descriptor/printable.h"
#include "render/check_files.h"
#include "render/input_file.h"
#include "render/messages.h"
#include "render/options.h"
#include "render/output_file.h"
#include "render/png_file.h"
#include "record/recorder.h"
#include "state/program_state.h"

// The Q key ends the replay, not the renderer.
void quitProgram() { programState.quitRequested = true; }

namespace {

const char* const HELP =
    "Usage: quorl-render [OPTION]... FILE -o IMAGE.png\n"
    "       quorl-render [OPTION]... FILE --trace\n"
    "       quorl-render --check [OPTION]... FILE...\n"
    "\n"
    "Replays the descriptor FILE as quorl's window shows it on its first redisplay\n"
    "(640x480, pixel size 2, white canvas, black, point mode), without a window.\n"
    "FILE may be - for standard input.\n"
    "\n"
    "  -o, --output=IMAGE   write the window's image as a PNG; - for standard output\n"
    "      --size=WxH       the window size in screen pixels (default 640x480)\n"
    "      --pixel-size=N   2 or 8 screen pixels per grid pixel (default 2)\n"
    "      --trace          one line per plotted grid pixel on standard output:\n"
    "                       x y r g b, the colour as 8-bit levels, in plotting order\n"
    "      --check          report what each replay would skip or where it would\n"
    "                       stop, as FILE:LINE:COLUMN: error|warning: message\n"
    "      --max-findings=N show at most N findings per file (default 1000; 0: all)\n"
    "      --verbose        show the replay's mode messages on standard error\n"
    "  -h, --help           this text\n"
    "      --version        the version\n"
    "\n"
    "Exit status: 0 on success (--check: no findings), 1 when --check has\n"
    "findings, 2 when a file cannot be read or written or the options are wrong.\n";

// The program at start-up, in a window of the given size, or of the one a
// recording was drawn in.
void startProgram(const Options& o, TokenReader& in) {
    int width = o.width, height = o.height, pixelSize = o.pixelSize;
    if (!o.windowGiven) parseRecordHeader(peekLine(in, 64), width, height, pixelSize);
    std::cout.rdbuf(nullptr);  // the window's own messages
    setPointSize(programState.pixelSize);
    reshape(width, height);
    if (pixelSize != programState.pixelSize) keyboard('b', 0, 0);
    std::cout.clear();
    std::cout.rdbuf(o.verbose ? std::cerr.rdbuf() : nullptr);  // standard output is for the image or the trace
}

void tracePlot(int x, int y, Color color) {
    const Rgb8 level = quantize(color);
    std::printf("%d %d %d %d %d\n", x, y, level.r, level.g, level.b);
}

// Replays the descriptor onto the in-memory window; 0, or 2 when it could
// not be read whole.
int replay(const Options& o) {
    const std::string& path = o.descriptors[0];
    const std::string name = printable(inputName(path));
    std::string error;
    std::FILE* file = openInput(path, error);
    if (!file) return failWith(name + ": " + error);
    TokenReader in(file, MAX_INPUT_BYTES);
    errno = 0;
    startProgram(o, in);
    if (o.trace) memoryFrameBuffer.onPlot = tracePlot;
    clearCanvas();
    const bool whole = playDescriptorFrom(in);
    const int readError = std::ferror(file) ? (errno ? errno : EIO) : 0;
    closeInput(file);
    if (readError) return failWith(name + ": " + std::strerror(readError));
    if (!whole) return failWith(name + ": larger than " + std::string(MAX_INPUT_TEXT) + ": not read past it");
    return 0;
}

int writeImage(OutputFile& out) {
    const std::string name = out.standardOutput ? "standard output" : printable(out.path);
    std::string error;
    errno = 0;
    if (!writePng(out.stream)) {
        const int code = errno ? errno : EIO;
        abandonOutput(out);
        return failWith(name + ": " + std::strerror(code));
    }
    if (!finishOutput(out, error)) return failWith(name + ": " + error);
    return 0;
}

int render(const Options& o) {
    OutputFile out;
    if (o.haveOutput) {
        const std::string problem = pngNameProblem(o.output);
        if (!problem.empty()) return failWith(printable(o.output) + ": " + problem);
        if (o.output == "-" && isatty(STDOUT_FILENO))
            return failWith("standard output is a terminal: no PNG is written there (redirect it, or give -o FILE)");
        std::string error;
        // Opened first, so that a refused output costs no replay.
        if (!openOutput(o.output, out, error)) return failWith(printable(o.output) + ": " + error);
    }
    const int status = replay(o);
    if (status != 0 || !o.haveOutput) {
        if (o.haveOutput) abandonOutput(out);
        return status;
    }
    return writeImage(out);
}

}  // namespace

int main(int argc, char** argv) {
    removeTemporaryOnSignals();
    Options options;
    const std::string problem = parseOptions(argc, argv, options);
    if (options.help) return say(HELP);
    if (options.version) return say("quorl-render " QUORL_VERSION "\n");
    if (!problem.empty()) return finalStatus(failWith(problem + " (see --help)"));
    return finalStatus(options.check ? checkFiles(options) : render(options));
}
