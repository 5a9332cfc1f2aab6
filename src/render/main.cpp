// quorl-render: replays a descriptor as the window's first redisplay would,
// on the in-memory frame buffer, and writes a PNG, checks the file or traces
// every plot.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "canvas/pixel_grid.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_check.h"
#include "descriptor/descriptor_player.h"
#include "render/png_file.h"
#include "state/program_state.h"

// The Q key ends the replay, not the renderer.
void quitProgram() { programState.quitRequested = true; }

namespace {

const char* const HELP =
    "Usage: quorl-render FILE -o IMAGE.png [--size WxH] [--pixel-size 2|8]\n"
    "       quorl-render FILE --trace [--size WxH] [--pixel-size 2|8] [-o IMAGE.png]\n"
    "       quorl-render FILE --check\n"
    "\n"
    "Replays the descriptor FILE as quorl's window shows it on its first redisplay\n"
    "(640x480, pixel size 2, white canvas, black, point mode), without a window.\n"
    "\n"
    "  -o IMAGE.png      write the window's image as a PNG; - for standard output\n"
    "  --size WxH        the window size in screen pixels (default 640x480)\n"
    "  --pixel-size N    2 or 8 screen pixels per grid pixel (default 2)\n"
    "  --trace           one line per plotted grid pixel on standard output:\n"
    "                    x y r g b, the colour as 8-bit levels, in plotting order\n"
    "  --check           report what the replay would skip or where it would stop,\n"
    "                    as file:line:column: message; exit 0 when clean, 1 with\n"
    "                    findings, 2 when the file cannot be read\n"
    "  --help            this text\n"
    "\n"
    "Mode messages of the replay go to standard error.\n";

constexpr int MAX_SIDE = 16384;

struct Options {
    std::string descriptor, output;
    bool haveDescriptor = false, haveOutput = false;
    int width = 640, height = 480, pixelSize = 2;
    bool check = false, trace = false, help = false;
};

int fail(const std::string& message, int status = 2) {
    std::cerr << "quorl-render: " << message << "\n";
    return status;
}

bool parseSize(const std::string& text, int& width, int& height) {
    int w = 0, h = 0, used = 0;
    if (std::sscanf(text.c_str(), "%dx%d%n", &w, &h, &used) != 2 || used != static_cast<int>(text.size()))
        return false;
    if (w < 1 || h < 1 || w > MAX_SIDE || h > MAX_SIDE) return false;
    width = w, height = h;
    return true;
}

// An empty string when the options are sound, otherwise what is wrong.
std::string parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "-o") {
            if (!value(o.output)) return "-o needs a file name (or - for standard output)";
            o.haveOutput = true;
        } else if (a == "--size") {
            if (!value(v) || !parseSize(v, o.width, o.height))
                return "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(MAX_SIDE);
        } else if (a == "--pixel-size") {
            if (!value(v) || (v != "2" && v != "8")) return "--pixel-size is 2 or 8";
            o.pixelSize = v[0] - '0';
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else if (o.haveDescriptor) {
            return "one descriptor file at a time";
        } else {
            o.descriptor = a;
            o.haveDescriptor = true;
        }
    }
    if (o.help) return "";
    if (!o.haveDescriptor) return "no descriptor file given";
    if (o.check && (o.trace || o.haveOutput)) return "--check draws nothing: it takes no -o or --trace";
    if (!o.check && !o.trace && !o.haveOutput) return "nothing to do: give -o IMAGE.png, --trace or --check";
    if (o.trace && o.output == "-") return "--trace writes to standard output: the image needs a file";
    return "";
}

std::FILE* openDescriptor(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "r");
    if (!file) error = std::strerror(errno);
    return file;
}

int check(const Options& o) {
    std::string error;
    std::FILE* file = openDescriptor(o.descriptor, error);
    if (!file) return fail("cannot open " + o.descriptor + ": " + error);
    const std::vector<Finding> findings = checkDescriptor(file);
    const bool unreadable = std::ferror(file);
    std::fclose(file);
    if (unreadable) return fail("cannot read " + o.descriptor);
    for (const Finding& f : findings)
        std::cerr << o.descriptor << ":" << f.line << ":" << f.column << ": " << f.message << "\n";
    return findings.empty() ? 0 : 1;
}

// The program at start-up, in a window of the given size.
void startProgram(const Options& o) {
    std::streambuf* console = std::cout.rdbuf(nullptr);  // the window's own messages
    setPointSize(programState.pixelSize);
    reshape(o.width, o.height);
    if (o.pixelSize != programState.pixelSize) keyboard('b', 0, 0);
    std::cout.clear();
    std::cout.rdbuf(console);
}

void tracePlot(int x, int y, Color color) {
    const Rgb8 level = quantize(color);
    std::printf("%d %d %d %d %d\n", x, y, level.r, level.g, level.b);
}

int render(const Options& o) {
    std::string error;
    std::FILE* file = openDescriptor(o.descriptor, error);
    if (!file) return fail("cannot open " + o.descriptor + ": " + error);
    startProgram(o);
    if (o.trace) memoryFrameBuffer.onPlot = tracePlot;
    std::cout.rdbuf(std::cerr.rdbuf());  // keep standard output for the image or the trace
    clearCanvas();
    playDescriptorFile(file);
    const bool unreadable = std::ferror(file);
    std::fclose(file);
    if (unreadable) return fail("cannot read " + o.descriptor);
    if (o.trace && (std::fflush(stdout) != 0 || std::ferror(stdout))) return fail("cannot write the trace");
    if (!o.haveOutput) return 0;
    if (o.output == "-") return writePng(stdout) ? 0 : fail("cannot write the image to standard output");
    if (!writePngFile(o.output, error)) return fail("cannot write " + o.output + ": " + error);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    const std::string problem = parse(argc, argv, options);
    if (options.help) {
        std::cout << HELP;
        return 0;
    }
    if (!problem.empty()) return fail(problem + " (see --help)");
    return options.check ? check(options) : render(options);
}
