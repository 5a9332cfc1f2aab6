/*
 * Turns the command line into an Options record in two passes. readOptions walks argv with
 * getopt_long, checking and storing one value at a time, then takes the remaining words as
 * descriptors; wrongIn afterwards judges whether the choices fit together. Both answer with a
 * message that is empty on success, and parseOptions turns that into its bool. The first problem
 * ends the work, so a refused command line can leave the record partly filled. The scan runs on
 * getopt's global variables, so two parses must not overlap.
 */
#include "render/options.h"

#include <getopt.h>

#include <cmath>
#include <cstdlib>

namespace {

constexpr double MAX_FRAME_RATE = 50;  // viewers hold faster frames for 20 ms anyway

// The options from PLOTS_PER_FRAME to NO_LOOP shape an animation only.
enum LongOnly {
    // Numbering from 256 keeps these codes clear of the option letters, which are char values.
    // Order matters from PLOTS_PER_FRAME on: readOptions tests that stretch as a range.
    SIZE = 256, PIXEL_SIZE, TRACE, EXPLAIN, CHECK, VERBOSE, MAX_FINDINGS, VERSION, COMPARE, BRIEF, TIE, START,
    ANIMATE, PLOTS_PER_FRAME, FRAME_RATE, DURATION, HOLD, LOOP, NO_LOOP
};

const option LONG_OPTIONS[] = {
    {"output", required_argument, nullptr, 'o'},
    {"size", required_argument, nullptr, SIZE},
    {"pixel-size", required_argument, nullptr, PIXEL_SIZE},
    {"trace", no_argument, nullptr, TRACE},
    {"explain", no_argument, nullptr, EXPLAIN},
    {"check", no_argument, nullptr, CHECK},
    {"compare", no_argument, nullptr, COMPARE},
    {"brief", no_argument, nullptr, BRIEF},
    {"tie", required_argument, nullptr, TIE},
    {"start", required_argument, nullptr, START},
    {"verbose", no_argument, nullptr, VERBOSE},
    {"max-findings", required_argument, nullptr, MAX_FINDINGS},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, VERSION},
    {"animate", required_argument, nullptr, ANIMATE},
    {"plots-per-frame", required_argument, nullptr, PLOTS_PER_FRAME},
    {"frame-rate", required_argument, nullptr, FRAME_RATE},
    {"duration", required_argument, nullptr, DURATION},
    {"hold", required_argument, nullptr, HOLD},
    {"loop", no_argument, nullptr, LOOP},
    {"no-loop", no_argument, nullptr, NO_LOOP},
    {nullptr, 0, nullptr, 0},
};

std::string optionName(int code) {
    // -o also has a long name in the table, so without this line messages would call it --output.
    if (code == 'o') return "-o";
    for (const option& o : LONG_OPTIONS)
        if (o.name && o.val == code) return std::string("--") + o.name;
    return std::string("-") + static_cast<char>(code);
}

// What is wrong with options that parse, or "" when nothing is.
std::string wrongIn(const Options& o) {
    // Help and version excuse a poor combination, but not a value that readOptions has already
    // refused.
    if (o.help || o.version) return "";
    if (o.descriptors.empty()) return "no descriptor file given";
    if (!o.haveAnimation && !o.paceOption.empty()) return o.paceOption + " shapes an animation: it needs --animate";
    if (o.explain && !o.trace) return "--explain says why each traced pixel is plotted: it needs --trace";
    if (o.brief && !o.compare) return "--brief shortens what --compare says: it needs --compare";
    // Comparing and checking return from their own branches, because both accept several names and
    // must not reach the limit of one descriptor further down.
    if (o.compare) {
        if (o.check || o.trace || o.haveAnimation) return "--compare takes no --check, --trace or --animate";
        if (o.descriptors.size() < 2) return "--compare needs the descriptor FILE, then at least one list of pixels";
        // The first name is the shape, so more than two names means more than one list.
        if (o.haveOutput && o.descriptors.size() > 2) return "-o pictures one list against the shape: give one list";
        if (o.haveOutput && o.output == "-") return "--compare writes its report to standard output: the picture needs a file";
        int stdins = 0;
        // Each match adds 1, as true converts to 1.
        for (const std::string& name : o.descriptors) stdins += name == "-";
        if (stdins > 1) return "standard input (-) can be read once: name it once";
        return "";
    }
    if (o.check) {
        if (o.trace || o.haveOutput || o.haveAnimation) return "--check draws nothing: it takes no -o, --trace or --animate";
        return "";
    }
    if (o.descriptors.size() > 1) return "one descriptor file at a time (several only with --check)";
    if (!o.trace && !o.haveOutput && !o.haveAnimation)
        return "nothing to do: give -o IMAGE.png, --animate ANIMATION.gif, --trace or --check";
    // A given pace is above zero, since readOptions demands at least 1 plot or 0.01 seconds.
    if (o.pace.plotsPerFrame > 0 && o.pace.seconds > 0) return "--plots-per-frame and --duration both set the pace: give one";
    if (o.trace && o.output == "-") return "--trace writes to standard output: the image needs a file";
    return "";
}

// A plain decimal number of seconds, such as 2 or 1.5, from min to max.
bool parseSeconds(const std::string& text, double min, double max, double& value) {
    // Keeps out what strtod would otherwise accept: signs, leading spaces, exponents, hexadecimal,
    // "inf" and "nan".
    if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Catches stray dots: "1.2.3" stops at the second dot, and "." converts nothing, so end stays
    // at the start. value is written only after this test.
    if (*end != '\0' || !(v >= min && v <= max)) return false;
    value = v;
    return true;
}

}  // namespace

bool parseCount(const std::string& text, long long max, long long& value) {
    // Eighteen digits stay below 10^18, which fits a long long, so the loop can't overflow and max
    // can be tested afterwards. Leading zeros count towards the eighteen.
    if (text.empty() || text.size() > 18) return false;
    long long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        // "42" goes 0, 4, then 4 * 10 + 2 = 42.
        v = v * 10 + (c - '0');
    }
    if (v > max) return false;
    value = v;
    return true;
}

bool parseSize(const std::string& text, int& width, int& height) {
    // Splits at the first x: "640x480" gives "640" and "480". In "640x480x2" the second part is
    // "480x2", which parseCount refuses. A missing side is empty and refused too. width and height
    // change only when both sides are good.
    const size_t x = text.find('x');
    long long w, h;
    if (x == std::string::npos || !parseCount(text.substr(0, x), MAX_WINDOW_SIDE, w) ||
        !parseCount(text.substr(x + 1), MAX_WINDOW_SIDE, h) || w < 1 || h < 1)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

namespace {

// The options read into o: what is wrong with them, or "" when nothing is.
std::string readOptions(int argc, char** argv, Options& o) {
    opterr = 0;  // the messages are ours
    // Starts the scan at the first word after the program name, wherever an earlier scan stopped.
    optind = 1;
    int code;
    // The leading colon makes getopt_long return ':' for a missing value, apart from the '?' for
    // an unknown option.
    while ((code = getopt_long(argc, argv, ":o:h", LONG_OPTIONS, nullptr)) != -1) {
        const std::string value = optarg ? optarg : "";
        long long n = 0;
        // Keeps the first such option, for wrongIn to name if --animate never turns up; it may
        // still follow, so nothing is refused here.
        if (code >= PLOTS_PER_FRAME && code <= NO_LOOP && o.paceOption.empty()) o.paceOption = optionName(code);
        switch (code) {
            case 'o':
                if (o.haveOutput) return "-o given twice: one image at a time";
                o.output = value;
                o.haveOutput = true;
                break;
            case SIZE:
                if (!parseSize(value, o.width, o.height))
                    return "--size needs WIDTHxHEIGHT, each from 1 to " + std::to_string(MAX_WINDOW_SIDE);
                // Either size option sets this, and replay then skips the recording's header
                // altogether: with --pixel-size alone, width and height keep their defaults.
                o.windowGiven = true;
                break;
            case PIXEL_SIZE: {
                const std::string small = std::to_string(PIXEL_SIZES[0]), big = std::to_string(PIXEL_SIZES[1]);
                // Compared as text, so a sign, a space or a leading zero is refused.
                if (value != small && value != big) return "--pixel-size is " + small + " or " + big;
                o.pixelSize = value == small ? PIXEL_SIZES[0] : PIXEL_SIZES[1];
                o.windowGiven = true;
                break;
            }
            case TRACE: o.trace = true; break;
            case EXPLAIN: o.explain = true; break;
            case CHECK: o.check = true; break;
            case COMPARE: o.compare = true; break;
            case BRIEF: o.brief = true; break;
            case VERBOSE: o.verbose = true; break;
            case TIE:
                if (value != "diagonal" && value != "straight") return "--tie is diagonal or straight";
                o.convention.tie = value == "straight" ? TieRule::STRAIGHT : TieRule::DIAGONAL;
                o.conventionGiven = true;
                break;
            case START:
                if (value != "left" && value != "first") return "--start is left or first";
                o.convention.start = value == "first" ? LineStart::FIRST : LineStart::LEFT;
                o.conventionGiven = true;
                break;
            case MAX_FINDINGS:
                // Zero is let through here, as it means no limit; --plots-per-frame below refuses
                // it.
                if (!parseCount(value, 1000000000, n)) return "--max-findings needs a number (0 for no limit)";
                o.maxFindings = n;
                break;
            case ANIMATE:
                if (o.haveAnimation) return "--animate given twice: one animation at a time";
                o.animation = value;
                o.haveAnimation = true;
                break;
            case PLOTS_PER_FRAME:
                if (!parseCount(value, 1000000000, n) || n < 1) return "--plots-per-frame needs a number from 1 up";
                o.pace.plotsPerFrame = n;
                break;
            case FRAME_RATE: {
                double rate = 0;
                // The lower bound keeps the division below away from zero. The upper one is
                // generous so that a rate such as 60 gets the more exact message that follows.
                if (!parseSeconds(value, 0.1, 1000000, rate)) return "--frame-rate needs frames per second, 0.1 to 50";
                if (rate > MAX_FRAME_RATE)
                    return "--frame-rate " + value + " is faster than viewers show: 50 frames a second at most";
                // Rounded to whole milliseconds: 50 gives 20, 30 gives 33, and the slowest rate,
                // 0.1, gives 10000.
                o.pace.frameMilliseconds = static_cast<int>(std::lround(1000 / rate));
                break;
            }
            case DURATION:
                if (!parseSeconds(value, 0.01, 3600, o.pace.seconds)) return "--duration needs seconds, up to 3600";
                break;
            case HOLD: {
                double hold = 0;
                if (!parseSeconds(value, 0, 3600, hold)) return "--hold needs seconds, up to 3600";
                // 1.5 seconds become 1500; the largest hold, 3600 seconds, is 3600000 and fits an
                // int.
                o.pace.holdMilliseconds = static_cast<int>(std::lround(hold * 1000));
                break;
            }
            // --loop and --no-loop may both appear: the last one wins.
            case LOOP: o.pace.loop = true; break;
            case NO_LOOP: o.pace.loop = false; break;
            case 'h': o.help = true; break;
            case VERSION: o.version = true; break;
            // optopt holds the code of the option lacking its value, so a final --size is reported
            // by its long name.
            case ':': return optionName(optopt) + " needs a value";
            default:
                // An unknown letter is left in optopt. For an unknown long name optopt is 0, and
                // the word just passed is quoted instead.
                return "unknown option " + std::string(optopt ? "-" + std::string(1, static_cast<char>(optopt))
                                                               : argv[optind - 1]);
        }
    }
    // What is left from optind on is not an option; a lone "-" counts as such a word.
    for (int i = optind; i < argc; ++i) o.descriptors.push_back(argv[i]);
    return wrongIn(o);
}

}  // namespace

// why is overwritten either way, and is empty on success.
bool parseOptions(int argc, char** argv, Options& o, std::string& why) {
    why = readOptions(argc, argv, o);
    return why.empty();
}
