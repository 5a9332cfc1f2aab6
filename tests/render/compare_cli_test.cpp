// quorl-render --compare: learners' own implementations of the midpoint line
// and circle, written here as a learner in a course writes them, right and
// with the usual mistakes, each printing the pixels it plots; the report
// must name the first plot that differs, both pixels and the mistake.
#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <utility>

#include "files/file_lock.h"
#include "png_decode.h"
#include "render_fixture.h"

namespace {

using Pixels = std::vector<std::pair<long long, long long>>;

// ---- The learners' programs ---------------------------------------------------

// Bresenham as course books give it: from the left end, along the longer
// axis, ties stepping diagonally. tiesDiagonal false breaks them the other
// way; lastToo false stops short of the far end.
Pixels bresenham(long long x0, long long y0, long long x1, long long y1, bool tiesDiagonal = true, bool lastToo = true) {
    if (x0 > x1) std::swap(x0, x1), std::swap(y0, y1);
    const long long dx = x1 - x0, dy = std::llabs(y1 - y0), sy = y1 >= y0 ? 1 : -1;
    const bool steep = dy > dx;
    const long long major = steep ? dy : dx, minor = steep ? dx : dy;
    long long d = 2 * minor - major, x = x0, y = y0;
    Pixels out;
    for (long long i = 0; i <= major; ++i) {
        if (i == major && !lastToo) break;
        out.push_back({x, y});
        const bool diagonal = tiesDiagonal ? d >= 0 : d > 0;
        if (steep) {
            y += sy;
            if (diagonal) ++x;
        } else {
            ++x;
            if (diagonal) y += sy;
        }
        d += diagonal ? 2 * minor - 2 * major : 2 * minor;
    }
    return out;
}

// The same, with the decision value tested before each step after the first.
std::string bresenhamWithValues(long long x0, long long y0, long long x1, long long y1, long long wrongAt = -1) {
    const long long dx = x1 - x0, dy = y1 - y0;  // octant 1 only, as this learner's exercise
    long long d = 2 * dy - dx, y = y0;
    std::string out = std::to_string(x0) + " " + std::to_string(y0) + "\n";
    for (long long x = x0 + 1; x <= x1; ++x) {
        const long long tested = d;
        if (d >= 0) {
            ++y;
            d += 2 * dy - 2 * dx;
        } else {
            d += 2 * dy;
        }
        out += std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(x == wrongAt ? tested + 1 : tested) + "\n";
    }
    return out;
}

// A line for octant 1 alone, as a first attempt is: it always steps x up and
// y up, whatever the direction.
Pixels firstOctantOnly(long long x0, long long y0, long long x1, long long y1) {
    const long long dx = x1 - x0, dy = y1 - y0;
    long long d = 2 * dy - dx, y = y0;
    Pixels out;
    for (long long x = x0; x <= x1; ++x) {
        out.push_back({x, y});
        if (d >= 0) {
            ++y;
            d += 2 * dy - 2 * dx;
        } else {
            d += 2 * dy;
        }
    }
    return out;
}

// A digital differential analyser in floating point, rounding half to even.
Pixels dda(double x0, double y0, double x1, double y1) {
    const double steps = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
    Pixels out;
    for (double i = 0; i <= steps; ++i)
        out.push_back({std::llrint(x0 + (x1 - x0) * i / steps), std::llrint(y0 + (y1 - y0) * i / steps)});
    return out;
}

// The midpoint circle with eight-way symmetry, points in an order of the
// learner's own; points says which of the eight it plots.
Pixels midpointCircle(long long cx, long long cy, long long r, const std::vector<int>& points = {5, 7, 6, 8, 1, 3, 2, 4}) {
    Pixels out;
    long long x = 0, y = r, d = 1 - r;
    while (x <= y) {
        const std::pair<long long, long long> eight[8] = {{cx + y, cy + x}, {cx + y, cy - x}, {cx - y, cy + x},
                                                          {cx - y, cy - x}, {cx + x, cy + y}, {cx + x, cy - y},
                                                          {cx - x, cy + y}, {cx - x, cy - y}};
        for (int point : points) out.push_back(eight[point - 1]);
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    return out;
}

std::string listOf(const Pixels& pixels, const std::function<std::string(long long, long long)>& print) {
    std::string out = "# printed by a learner's program\n";
    for (const auto& [x, y] : pixels) out += print(x, y) + "\n";
    return out;
}
std::string plain(long long x, long long y) { return std::to_string(x) + " " + std::to_string(y); }
std::string parenthesised(long long x, long long y) { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }
std::string commas(long long x, long long y) { return std::to_string(x) + "," + std::to_string(y); }
std::string tabs(long long x, long long y) { return std::to_string(x) + "\t" + std::to_string(y); }

Pixels shifted(Pixels p, long long dx, long long dy) {
    for (auto& [x, y] : p) x += dx, y += dy;
    return p;
}
Pixels reversed(Pixels p) { return Pixels(p.rbegin(), p.rend()); }
Pixels swapped(Pixels p) {
    for (auto& [x, y] : p) std::swap(x, y);
    return p;
}
Pixels downwards(Pixels p, long long rows) {
    for (auto& [x, y] : p) y = rows - 1 - y;
    return p;
}
Pixels firstDropped(Pixels p) { return Pixels(p.begin() + 1, p.end()); }

// Every minus sign as quorl's own reports and tables print it (U+2212).
std::string withReportsMinus(const std::string& list) {
    std::string out;
    for (char c : list) out += c == '-' ? std::string("\u2212") : std::string(1, c);
    return out;
}

// The octants' lines of one descriptor, as one learner prints them in turn.
const std::string EIGHT_LINES = "L 40 30 50 34\nL 40 30 44 40\nL 40 30 36 40\nL 40 30 30 34\n"
                                "L 40 30 30 26\nL 40 30 36 20\nL 40 30 44 20\nL 40 30 50 26\n";
Pixels eachLine(const std::function<Pixels(long long, long long, long long, long long)>& draw) {
    Pixels all;
    for (const auto& [x1, y1] : Pixels{{50, 34}, {44, 40}, {36, 40}, {30, 34}, {30, 26}, {36, 20}, {44, 20}, {50, 26}}) {
        const Pixels one = draw(40, 30, x1, y1);
        all.insert(all.end(), one.begin(), one.end());
    }
    return all;
}

struct Learner {
    const char* name;
    const char* shape;   // the descriptor
    std::string list;    // what the learner's program printed
    const char* verdict; // after "LIST: "
    const char* said;    // a line of the explanation, "" for none
};

const std::vector<Learner>& learners() {
    static const std::vector<Learner> all = {
        {"RightLine", "L 2 3 14 8", listOf(bresenham(2, 3, 14, 8), plain), "the same as quorl's plotting (13 plots)", ""},
        {"RightLineGivenRightToLeft", "L 14 8 2 3", listOf(bresenham(14, 8, 2, 3), parenthesised),
         "the same as quorl's plotting (13 plots)", ""},
        {"RightSteepLineDownwards", "L 10 20 6 4", listOf(bresenham(10, 20, 6, 4), commas),
         "the same as quorl's plotting (17 plots)", ""},
        {"RightCircleInItsOwnOrder", "C 40 30 9", listOf(midpointCircle(40, 30, 9), tabs),
         "the same as quorl's plotting (56 plots)", ""},
        {"RightLineWithItsValues", "L 0 0 10 4", bresenhamWithValues(0, 0, 10, 4), "the same as quorl's plotting (11 plots)",
         ""},
        {"AWrongDecisionValue", "L 0 0 10 4", bresenhamWithValues(0, 0, 10, 4, 6), "the same as quorl's plotting (11 plots)",
         "Every pixel is quorl's, but at plot 7 your decision value is \u22121 (line 7); quorl's is \u22122."},
        {"ValuesCopiedFromQuorlsTable", "L 0 0 10 4", withReportsMinus(bresenhamWithValues(0, 0, 10, 4, 6)),
         "the same as quorl's plotting (11 plots)",
         "Every pixel is quorl's, but at plot 7 your decision value is \u22121 (line 7); quorl's is \u22122."},
        {"FloatingPointDda", "L 0 0 10 1", listOf(dda(0, 0, 10, 1), plain), "differs at plot 6",
         "Plot 6: quorl plots (5, 1); yours is (5, 0) (line 7)."},
        {"TiesStraight", "L 0 0 10 1", listOf(bresenham(0, 0, 10, 1, false), plain), "differs at plot 6",
         "At plot 6 the decision value is 0, a tie: the program steps diagonally then, and your pixel is the straight "
         "step's."},
        {"WalkedFromTheOtherEnd", "L 0 0 10 4", listOf(reversed(bresenham(0, 0, 10, 4)), plain), "differs at plot 1",
         "Your list walks the same pixels from the other end: the program always starts a line at its left end (a "
         "vertical line where it was given first)."},
        {"YDownwards", "L 3 5 20 12", listOf(downwards(bresenham(3, 5, 20, 12), 240), plain), "differs at plot 1",
         "Your y runs downwards: your list is the program's upside down in the window. Grid rows count up from the "
         "bottom, y = 0 being the bottom row."},
        {"XAndYSwapped", "L 3 5 20 12", listOf(swapped(bresenham(3, 5, 20, 12)), plain), "differs at plot 1",
         "Your x and y are swapped."},
        {"ShiftedByOne", "C 40 30 6", listOf(shifted(midpointCircle(40, 30, 6), 1, 1), plain), "differs at plot 1",
         "Your whole shape is shifted by (1, 1): look at where your walk starts."},
        {"FourPointsOfEight", "C 40 30 7", listOf(midpointCircle(40, 30, 7, {1, 2, 3, 4}), plain), "differs at plot 5",
         "Your circle plots 4 of the eight symmetric points of each pass: (cx + x, cy + y), (cx + x, cy \u2212 y), "
         "(cx \u2212 x, cy + y), (cx \u2212 x, cy \u2212 y) are missing."},
        {"LastPixelMissing", "L 0 0 10 4", listOf(bresenham(0, 0, 10, 4, true, false), plain), "differs at plot 11",
         "Your list lacks the last pixel, (10, 4): the program plots the far end too."},
        {"FirstPixelMissing", "L 0 0 10 4", listOf(firstDropped(bresenham(0, 0, 10, 4)), plain), "differs at plot 1",
         "Your list lacks the first pixel, (0, 0): the program plots the pixel it starts from too."},
        {"OneOctantOnly", EIGHT_LINES.c_str(), listOf(eachLine(firstOctantOnly), plain), "differs at plot 13",
         "Only your lines in octant 1 (counted from +x, from the point given first) are right; those in octants 2, 3, "
         "4, 5, 6, 7, 8 differ: a line must walk along its longer axis, and step down as well as up."},
    };
    return all;
}

class CompareTest : public RenderTest, public testing::WithParamInterface<Learner> {};

TEST_P(CompareTest, NamesThePlotThePixelsAndTheMistake) {
    const Learner& l = GetParam();
    const std::string shape = write("shape.desc", std::string(l.shape) + "\n").string();
    const std::string list = write("mine.txt", l.list).string();
    const Outcome r = run({"--compare", shape, list});
    const bool same = std::string(l.verdict).rfind("the same", 0) == 0;
    EXPECT_EQ(r.status, same ? 0 : 1) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')), list + ": " + l.verdict) << r.out;
    if (*l.said) {
        EXPECT_NE(r.out.find("\n  " + std::string(l.said) + "\n"), std::string::npos) << r.out;
    } else if (same) {
        EXPECT_EQ(r.out, list + ": " + l.verdict + "\n");
    }
    // --brief: the verdict alone.
    EXPECT_EQ(run({"--compare", "--brief", shape, list}).out, list + ": " + l.verdict + "\n");
}

INSTANTIATE_TEST_SUITE_P(Learners, CompareTest, testing::ValuesIn(learners()),
                         [](const auto& info) { return std::string(info.param.name); });

// The first difference in full: both pixels, the program's reason there in
// the Reason panel's words, what agrees and what is in one list only.
TEST_F(RenderTest, TheFirstDifferenceIsExplained) {
    const std::string shape = write("shape.desc", "L 0 0 10 4\n").string();
    Pixels mine = bresenham(0, 0, 10, 4);
    mine[4].second = 1;  // the fifth pixel kept on its row
    const std::string list = write("mine.txt", listOf(mine, plain)).string();
    const Outcome r = run({"--compare", shape, list});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, list + ": differs at plot 5\n"
                     "  Plot 5: quorl plots (4, 2); yours is (4, 1) (line 6).\n"
                     "  Why quorl plots (4, 2): Decision value 2 before this step: above 0, so the diagonal step (below "
                     "0 steps straight; 0 or more, a tie included, steps diagonally).\n"
                     "  4 plots agree before it.\n"
                     "  Only in yours: (4, 1).\n"
                     "  Only in quorl's: (4, 2).\n");
}

// A class's lists in one command: a verdict line each, in the order given,
// and the worst status.
TEST_F(RenderTest, AClassInOneCommand) {
    const std::string shape = write("shape.desc", "C 40 30 5\n").string();
    const std::string ana = write("ana.txt", listOf(midpointCircle(40, 30, 5), plain)).string();
    const std::string ben = write("ben.txt", listOf(shifted(midpointCircle(40, 30, 5), 0, 1), plain)).string();
    const Outcome r = run({"--compare", "--brief", shape, ana, ben, "-"}, write("cho.txt", listOf(midpointCircle(40, 30, 5), commas)).string());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, ana + ": the same as quorl's plotting (32 plots)\n" + ben + ": differs at plot 1\n"
                     "standard input: the same as quorl's plotting (32 plots)\n");
}

TEST_F(RenderTest, AListThatIsNotOneIsRefusedWholeAndNothingIsCompared) {
    const std::string shape = write("shape.desc", "L 0 0 10 4\n").string();
    struct Case {
        const char* text;
        const char* said;
    } cases[] = {
        {"0 0\n1 0\nnext: 2 1\n", ":3: expected a pixel as x y, x,y or (x, y), then its decision value if you like; "
                                  "found \"next: 2 1\""},
        {"0 0 1 2\n", ":1: expected a pixel as x y, x,y or (x, y), then its decision value if you like; found \"0 0 1 2\""},
        {"# nothing but a comment\n\n", ": the list holds no pixel"},
        {"", ": the list holds no pixel"},
        {"0 0\n4294967296 0\n", ":2: the coordinates in \"4294967296 0\" do not fit in 32 bits"},
    };
    for (const Case& c : cases) {
        const std::string list = write("mine.txt", c.text).string();
        const Outcome r = run({"--compare", shape, list});
        EXPECT_EQ(r.status, 2) << c.text;
        EXPECT_EQ(r.out, "") << c.text;
        EXPECT_EQ(r.err, "quorl-render: " + list + c.said + "\n") << c.text;
    }
    EXPECT_EQ(run({"--compare", shape}).status, 2);
    EXPECT_EQ(run({"--compare", shape, (dir / "missing.txt").string()}).status, 2);
}

// -o pictures the list over the shape's part of the canvas (the box of the
// program's plots and the learner's pixels, two grid pixels round it), each
// grid pixel 8 screen pixels at least: the learner's as an orange frame, the
// program's as drawn.
TEST_F(RenderTest, APictureOfTheListOverTheCanvas) {
    const std::string shape = write("shape.desc", "P 3 3\n").string();
    const std::string list = write("mine.txt", "3 3\n5 3\n").string();
    const std::string png = (dir / "over.png").string();
    EXPECT_EQ(run({"--compare", shape, list, "-o", png}).status, 1);
    int width = 0, height = 0;
    const std::vector<Rgb8> pixels = decodePng(slurp(png), width, height);
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(width, 7 * 8);   // columns 1 to 7: the box 3 to 5, and two more each side
    EXPECT_EQ(height, 5 * 8);  // rows 1 to 5
    // Screen pixel (dx, dy) of grid pixel (x, y), from the top left; the
    // decoder gives the bottom row first.
    const auto at = [&](int x, int y, int dx, int dy) {
        const int column = (x - 1) * 8 + dx, row = (5 - y) * 8 + dy;
        return pixels[static_cast<size_t>(height - 1 - row) * width + column];
    };
    EXPECT_EQ(at(3, 3, 4, 2), (Rgb8{0, 0, 0}));        // the program's point, filled
    EXPECT_EQ(at(3, 3, 0, 2), (Rgb8{255, 128, 0}));    // the learner's frame round it
    EXPECT_EQ(at(5, 3, 3, 3), (Rgb8{255, 128, 0}));    // the learner's alone: its dot
    EXPECT_EQ(at(5, 3, 2, 2), (Rgb8{255, 255, 255}));  // inside its frame, the canvas
    EXPECT_EQ(at(1, 1, 0, 0), (Rgb8{255, 255, 255}));  // the margin, the canvas
}

// A list refused whole, by its line, or compared whatever its values: none
// can make the comparison crash, hang or grow without bound.
TEST_F(RenderTest, HostileListsAreBoundedAndSaidPlainly) {
    const std::string shape = write("shape.desc", "L 0 0 10 4\n").string();
    struct Case {
        const char* name;
        std::string text;  // the list's bytes; empty: /dev/zero
        int status;
        std::string said;  // a part of what is said, on standard error for status 2
    } cases[] = {
        {"EndlessZeroBytes", "", 2, ": larger than 64 MiB\n"},
        {"OnePixelAMillionTimes", [] {
             std::string text;
             for (int i = 0; i < 1000000; ++i) text += "0 0\n";
             return text;
         }(), 1, "  Listed more often than quorl plots them: (0, 0).\n"},
        {"CoordinatesAtTheirLimits", "-2147483648 2147483647\n", 1, "Only in yours: (-2147483648, 2147483647)."},
        {"ValueTooLarge", "0 0 9223372036854775807\n", 2, ":1: the decision value in \"0 0 9223372036854775807\" is too large"},
        {"AMinusSignAlone", "0 0\n\u2212 1\n", 2, ":2: expected a pixel"},
        {"AMinusSignCutShort", "0 0\n\xE2\x88 1 1\n", 2, ":2: expected a pixel"},
        {"ANulByte", std::string("0 0\n1\0 0\n", 9), 2, ":2: expected a pixel as x y, x,y or (x, y), then its decision "
                                                       "value if you like; found \"1? 0\""},
    };
    for (const Case& c : cases) {
        const std::string list = c.text.empty() ? "/dev/zero" : write("list.txt", c.text).string();
        const Outcome r = run({"--compare", shape, list});
        EXPECT_EQ(r.status, c.status) << c.name << r.err;
        EXPECT_NE((c.status == 2 ? r.err : r.out).find(c.said), std::string::npos) << c.name << r.err << r.out;
    }
}

// -o is held to every rule of rendering's, checked before anything is
// compared: nothing is said, the inputs stay as they were, nothing is left.
TEST_F(RenderTest, APictureIsRefusedWhereRenderingWouldRefuseIt) {
    const std::string shapeText = "L 0 0 10 4\n", listText = "0 0\n1 0\n";
    const std::string shape = write("shape.desc", shapeText).string();
    const std::string list = write("mine.txt", listText).string();
    fs::create_directory(dir / "folder");
    fs::create_hard_link(shape, dir / "shape.png");
    fs::create_symlink("mine.txt", dir / "mine.png");
    write("kept.png", "a recording\n");
    const int recording = open((dir / "kept.png").c_str(), O_WRONLY);
    ASSERT_EQ(lockForWriting(recording), 0);  // as a quorl recording into it holds it
    struct Case {
        std::string output, said;  // the output's name in dir, and what is said after it
    } cases[] = {
        {"folder", "Is a directory"},
        {"shape.desc", "is the descriptor " + shape + " itself: not overwritten"},
        {"shape.png", "is the descriptor " + shape + " itself: not overwritten"},
        {"mine.txt", "is the list " + list + " itself: not overwritten"},
        {"mine.png", "is the list " + list + " itself: not overwritten"},
        {"kept.png", "another quorl is recording into it (process " + std::to_string(getpid()) + ")"},
        {"over.jpg", "cannot write jpg images: -o writes PNG (a name ending in .png, or with no extension)"},
    };
    for (const Case& c : cases) {
        const std::string output = (dir / c.output).string();
        const Outcome r = run({"--compare", shape, list, "-o", output});
        EXPECT_EQ(r.status, 2) << c.output;
        EXPECT_EQ(r.out, "") << c.output;  // nothing compared
        EXPECT_EQ(r.err, "quorl-render: " + output + ": " + c.said + "\n") << c.output;
    }
    close(recording);
    EXPECT_EQ(slurp(shape), shapeText);
    EXPECT_EQ(slurp(list), listText);
    EXPECT_EQ(slurp((dir / "kept.png").string()), "a recording\n");
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"folder", "kept.png", "mine.png", "mine.txt", "shape.png"}));
}

// The picture is sized to the shape: one too large for its bound is refused
// before anything is written, and nothing is left behind.
TEST_F(RenderTest, APictureBeyondItsBoundIsRefusedBeforeItIsWritten) {
    const std::string shape = write("shape.desc", "L 0 0 8191 8191\n").string();  // 8192 grid pixels a side
    const std::string list = write("mine.txt", "0 0\n").string();
    const std::string png = (dir / "over.png").string();
    const Outcome r = run({"--compare", shape, list, "--size=16384x16384", "-o", png});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "quorl-render: " + png + ": a picture of the list over this shape would be 65536x65536, larger "
                     "than 8192x8192: not written\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>{"mine.txt"});
}

// Every plot is counted, also past the plots a comparison keeps to line a
// list up with: a fill of a 1025 by 1025 grid, walked from its seed along
// the bottom row, against a list of the seed alone.
TEST_F(RenderTest, EveryPlotIsCountedPastThoseKept) {
    const std::string shape = write("fill.desc", "F 0 0\n").string();
    const std::string list = write("mine.txt", "0 0\n").string();
    const Outcome r = run({"--compare", shape, list, "--size=2050x2050"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find(list + ": differs at plot 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("  Only in quorl's: (1, 0), (2, 0), (3, 0), (4, 0), (5, 0), ... (1050624 in all).\n"),
              std::string::npos) << r.out;
}

}  // namespace
