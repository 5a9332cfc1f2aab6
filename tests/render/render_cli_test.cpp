// The quorl-render binary: options, outputs, statuses.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "events/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "png_decode.h"
#include "render_fixture.h"
#include "state/program_state.h"

namespace {

// A request for help counts as success: status 0, with the text on standard output, where a pager
// or a pipe can take it.
TEST_F(RenderTest, HelpDescribesTheOptions) {
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    // rfind with position 0 can match only at index 0, so a result of 0 means the output begins
    // with this text. The tests below check prefixes in the same way.
    EXPECT_EQ(r.out.rfind("Usage: quorl-render [OPTION]... FILE -o IMAGE.png", 0), 0u);
    for (const char* option : {"--size", "--pixel-size", "--trace", "--check", "--max-findings", "--verbose", "--tie", "--start"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

// One command line and the start of the complaint it must draw. The message is compared as a
// prefix after "quorl-render: ", so a row may stop before the end of the real text.
struct OptionErrorCase {
    std::vector<std::string> args;
    const char* message;
};

// The descriptor itself is valid, so status 2 can come only from the options. Rows name the output
// path where one is needed, which lets the check for stray files mean something.
TEST_F(RenderTest, BadOptionsFailWithAMessageAndWriteNothing) {
    const std::string desc = write("ok.desc", "P 1 1").string(), png = (dir / "out.png").string();
    // Two of the sizes are chosen around 2^32 = 4294967296: 4294967297 is 2^32 + 1 and 4294967936
    // is 2^32 + 640. A parser that kept just the low 32 bits would read them as 1 and 640 and
    // accept them, so the range must be checked before narrowing.
    const OptionErrorCase cases[] = {
        {{}, "no descriptor file given"},
        {{desc}, "nothing to do"},
        {{desc, "-o"}, "-o needs a value"},
        {{desc, "--output"}, "-o needs a value"},
        {{desc, "-o", png, "--size"}, "--size needs a value"},
        {{desc, "-o", png, "--size", "0x480"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--size", "640"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--size", "99999x10"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--size", "4294967297x480"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--size", "4294967936x480"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--size=+640x480"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--size", " 640x480"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--pixel-size", "4"}, "--pixel-size is 2 or 8"},
        {{desc, "-o", png, "--pixel-size=08"}, "--pixel-size is 2 or 8"},
        {{desc, "--check", "--max-findings=-1"}, "--max-findings needs a number"},
        {{desc, "-o", png, "--frobnicate"}, "unknown option --frobnicate"},
        {{desc, "-o", png, "-z"}, "unknown option -z"},
        {{desc, desc, "-o", png}, "one descriptor file at a time"},
        {{desc, "--check", "-o", png}, "--check draws nothing"},
        {{desc, "--trace", "-o", "-"}, "--trace writes to standard output"},
        {{desc, "-o", png, "-o", png + "2"}, "-o given twice"},
        {{desc, "--animate", png + ".gif", "--animate=b.gif"}, "--animate given twice"},
        {{"--version", "--bogus"}, "unknown option --bogus"},
        {{"--help", "-o"}, "-o needs a value"},
        {{desc, "-o", png, "--hold=3"}, "--hold shapes an animation: it needs --animate"},
        {{desc, "--trace", "--no-loop"}, "--no-loop shapes an animation"},
        {{desc, "-o", png, "--loop"}, "--loop shapes an animation"},
        {{desc, "-o", png, "--frame-rate", "10"}, "--frame-rate shapes an animation"},
        {{desc, "-o", png, "--plots-per-frame=5"}, "--plots-per-frame shapes an animation"},
        {{desc, "--check", "--duration=2"}, "--duration shapes an animation"},
        {{desc, "--animate", png + ".gif", "--frame-rate=200"},
         "--frame-rate 200 is faster than viewers show: 50 frames a second at most"},
        {{desc, "--animate", png + ".gif", "--frame-rate=50.5"}, "--frame-rate 50.5 is faster than viewers show"},
        {{desc, "-o", png, "--explain"}, "--explain says why each traced pixel is plotted: it needs --trace"},
        {{desc, "-o", png, "--tie=up"}, "--tie is diagonal or straight"},
        {{desc, "-o", png, "--tie"}, "--tie needs a value"},
        {{desc, "-o", png, "--start=last"}, "--start is left or first"},
        {{desc, "-o", png, "--start=Left"}, "--start is left or first"},
    };
    for (const OptionErrorCase& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err.rfind(std::string("quorl-render: ") + c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
        // Checked after each row, so the row that left a file is the one reported. The list is
        // expected empty although ok.desc is in the folder: the descriptor does not count as a
        // leftover.
        EXPECT_TRUE(leftovers().empty());
    }
}

// Each failure must name the path exactly as it was given, followed by the system's own reason,
// and must leave the folder as it was.
TEST_F(RenderTest, UnreadableInputOrUnwritableOutputFailsWithoutPartialFiles) {
    const std::string desc = write("ok.desc", "R 0 0 10 10").string();
    const std::string missing = (dir / "missing.desc").string();
    Outcome r = run({missing, "-o", (dir / "out.png").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quorl-render: " + missing + ": No such file or directory\n");
    const std::string nowhere = (dir / "no such folder" / "out.png").string();
    r = run({desc, "-o", nowhere});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quorl-render: " + nowhere + ": No such file or directory\n");
    fs::create_directory(dir / "taken.png");  // a folder where the image should go
    r = run({desc, "-o", (dir / "taken.png").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quorl-render: " + (dir / "taken.png").string() + ": Is a directory\n");
    EXPECT_EQ(leftovers(), std::vector<std::string>{"taken.png"});
    for (const char* args : {"-o", "--check"}) {
        r = run({dir.string(), args, (dir / "out.png").string()});  // a folder as the descriptor
        // With --check, the run above was also given the image path as a second file. Its outcome
        // is replaced by a run with the folder alone, so that the error judged below is the
        // folder's.
        if (std::string(args) == "--check") r = run({dir.string(), "--check"});
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "quorl-render: " + dir.string() + ": Is a directory\n");
    }
    // Still just the folder made above: no out.png came from the runs whose descriptor could not
    // be read.
    EXPECT_EQ(leftovers(), std::vector<std::string>{"taken.png"});
}

TEST_F(RenderTest, WritesTheImageTheWindowWouldShow) {
    const std::string desc = write("pic.desc", "COLOR 2\nC 50 50 20\nF 50 50\nCOLOR 4\nA 80 80\nL 0 0 319 239").string();
    Outcome r = run({desc, "-o", (dir / "pic.png").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");  // silence on success
    // The second run writes over the first one's image, so the picture decoded below is that of
    // the verbose run, and shows that --verbose changes the messages but not the pixels.
    r = run({desc, "--verbose", "--output=" + (dir / "pic.png").string()});
    EXPECT_EQ(r.status, 0);
    // One line for each drawing record, in descriptor order; the two COLOR records say nothing.
    EXPECT_EQ(r.err, "Circle mode\nFloodfill mode\nAirbrush mode\nLine mode\n");
    int w = 0, h = 0;
    EXPECT_EQ(decodePng(slurp(dir / "pic.png"), w, h), modelImage(desc));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    // A temporary file made by mkstemp has mode 0600, and a rename keeps that mode. An image
    // written that way must have its permissions widened, or other users could not read it as they
    // can a file made by redirection.
    EXPECT_EQ(fs::status(dir / "pic.png").permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(RenderTest, ImageToStandardOutput) {
    const std::string desc = write("pic.desc", "R 3 3 30 20").string();
    // The PNG travels through standard output here, so a single extra byte of chatter there would
    // spoil the image.
    const Outcome r = run({desc, "-o", "-"});
    EXPECT_EQ(r.status, 0);
    int w = 0, h = 0;
    EXPECT_EQ(decodePng(r.out, w, h), modelImage(desc));
}

TEST_F(RenderTest, WindowSizeAndPixelSize) {
    const std::string desc = write("pic.desc", "C 20 20 15\nF 20 20").string();
    // Neither side is a multiple of 8: 203 = 25 * 8 + 3 and 101 = 12 * 8 + 5. The last column and
    // row of big pixels are therefore cut by the window's edge, and the image must still be
    // exactly 203 by 101.
    const Outcome r = run({desc, "-o", (dir / "big.png").string(), "--size", "203x101", "--pixel-size", "8"});
    EXPECT_EQ(r.status, 0);
    int w = 0, h = 0;
    EXPECT_EQ(decodePng(slurp(dir / "big.png"), w, h), modelImage(desc, 203, 101, true));
    EXPECT_EQ(w, 203);
    EXPECT_EQ(h, 101);
}

// The record COLOR 65 ends the replay, so the point before it is drawn and the one after it is
// not; stopping this way is a success, not an error.
TEST_F(RenderTest, QuitKeyEndsTheReplayAndTheImageIsStillWritten) {
    const std::string desc = write("quit.desc", "COLOR 2\nP 1 1\nCOLOR 65\nP 2 2\n").string();
    const Outcome r = run({desc, "-o", (dir / "quit.png").string()});
    EXPECT_EQ(r.status, 0);
    int w = 0, h = 0;
    const std::vector<Rgb8> image = decodePng(slurp(dir / "quit.png"), w, h);
    ASSERT_EQ(image.size(), 640u * 480u);
    // The image is stored row by row, so (x, y) is at y * 640 + x. With pixels of size 2, the
    // point (1, 1) covers image columns and rows 2 to 3, and (3, 3) is its last corner. Likewise
    // (5, 5) lies in the block of (2, 2), which must stay white.
    EXPECT_EQ(image[3 * 640 + 3], (Rgb8{255, 0, 0}));
    EXPECT_EQ(image[5 * 640 + 5], (Rgb8{255, 255, 255}));
}

// The name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits or underscores. The trace is the whole expected output, one "x y r g b" line per
// plot.
struct TraceCase {
    const char* name;
    const char* text;
    std::vector<std::string> extraArgs;
    const char* trace;
};

// In the first row dx = 4 and dy = 2, so d starts at 2 * 2 - 4 = 0. A tie steps diagonally to (1,
// 1) and d becomes -4; a straight step to (2, 1) brings it back to 0, and the pattern repeats. The
// circle of radius 1 lists pixels twice because mirrored points coincide: a trace shows plots, not
// distinct pixels. A 6x4 window at pixel size 2 is a 3 by 2 grid, hence six plots for the fill.
const TraceCase TRACE_CASES[] = {
    {"Line", "L 0 0 4 2", {}, "0 0 0 0 0\n1 1 0 0 0\n2 1 0 0 0\n3 2 0 0 0\n4 2 0 0 0\n"},
    {"Circle", "COLOR 4\nC 5 5 1",
     {},
     "6 5 0 0 255\n6 5 0 0 255\n4 5 0 0 255\n4 5 0 0 255\n5 6 0 0 255\n5 4 0 0 255\n5 6 0 0 255\n5 4 0 0 255\n"},
    {"Fill", "COLOR 2\nF 0 0", {"--size", "6x4"}, "0 0 255 0 0\n1 0 255 0 0\n2 0 255 0 0\n2 1 255 0 0\n1 1 255 0 0\n0 1 255 0 0\n"},
    {"AirbrushDab", "A 1 1", {"--size", "6x4"}, "0 0 52 52 52\n0 1 36 36 36\n1 0 36 36 36\n1 1 0 0 0\n2 0 52 52 52\n2 1 36 36 36\n"},
    // The conventions of other course books: ties (d = 0 before steps 1 and 3)
    // stepping straight, the walk from the point given first.
    {"LineTiesStraight", "L 0 0 4 2", {"--tie=straight"}, "0 0 0 0 0\n1 0 0 0 0\n2 1 0 0 0\n3 1 0 0 0\n4 2 0 0 0\n"},
    {"LineFromTheFirstPoint", "L 4 2 0 0", {"--start", "first"}, "4 2 0 0 0\n3 1 0 0 0\n2 1 0 0 0\n1 0 0 0 0\n0 0 0 0 0\n"},
    {"LineFromTheLeftEnd", "L 4 2 0 0", {"--start=left", "--tie=diagonal"}, "0 0 0 0 0\n1 1 0 0 0\n2 1 0 0 0\n3 2 0 0 0\n4 2 0 0 0\n"},
    // Radius 4 meets p = 0 at the pass (1, 4): kept, the pass (2, 4) follows.
    // Its quarter on a 5 by 5 grid.
    {"CircleTieKeepsY", "C 0 0 4", {"--tie=straight", "--size=10x10"}, "4 0 0 0 0\n4 0 0 0 0\n0 4 0 0 0\n0 4 0 0 0\n4 1 0 0 0\n"
     "1 4 0 0 0\n4 2 0 0 0\n2 4 0 0 0\n3 3 0 0 0\n3 3 0 0 0\n"},
};

class TraceTest : public RenderTest, public testing::WithParamInterface<TraceCase> {};

TEST_P(TraceTest, ListsEveryPlotInOrder) {
    std::vector<std::string> args = {write("t.desc", GetParam().text).string(), "--trace"};
    args.insert(args.end(), GetParam().extraArgs.begin(), GetParam().extraArgs.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 0);
    // Compared as one string, so order, repeated plots and colours all count.
    EXPECT_EQ(r.out, GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Plots, TraceTest, testing::ValuesIn(TRACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The three statuses of --check: 0 when there are at most notes, 1 when there is a warning, 2 when
// the input cannot be read.
TEST_F(RenderTest, CheckStatuses) {
    for (const auto& entry : fs::directory_iterator(QUORL_EXAMPLES)) {
        if (entry.path().extension() != ".desc") continue;
        const Outcome r = run({entry.path().string(), "--check"});
        EXPECT_EQ(r.status, 0) << entry.path() << r.err;
        // Only the notes of the records the window skips (ELLIPSE, DDA).
        std::istringstream said(r.err);
        for (std::string line; std::getline(said, line);)
            EXPECT_NE(line.find(": note: \""), std::string::npos) << line;
    }
    const std::string bad = write("bad.desc", "P 1 1\nhouse\n").string();
    Outcome r = run({bad, "--check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, bad + ":2:1: warning: unknown word \"house\" is skipped\n");
    EXPECT_EQ(run({(dir / "missing.desc").string(), "--check"}).status, 2);
    EXPECT_EQ(run({dir.string(), "--check"}).status, 2);
}

// A recording's first line sets the window, held to --size's limits: beyond
// them nothing is drawn, unless the options set the window.
TEST_F(RenderTest, ARecordingsWindowIsHeldToTheLimits) {
    const std::string png = (dir / "out.png").string();
    // The columns in the messages point at the faulty number. "QUORL-RECORD " takes 13 characters,
    // so the width starts at column 14; in 640x0 the height follows at 18, and in "64x48 4" the
    // pixel size stands at 20.
    struct Case {
        const char* header;
        int status;
        const char* err;  // after "quorl-render: FILE"
    } cases[] = {
        {"QUORL-RECORD 99999x99999 2", 2,
         ":1:14: error: the recording's window 99999x99999 is larger than the largest, 16384x16384: nothing is drawn "
         "(--size and --pixel-size set a window)\n"},
        {"QUORL-RECORD 30000x30000 2", 2, ":1:14: error: the recording's window 30000x30000 is larger"},
        {"QUORL-RECORD 640x0 8", 2, ":1:18: error: the recording's window 640x0 is empty"},
        {"QUORL-RECORD 64x48 4", 2, ":1:20: error: the recording's pixel size 4 is neither 2 nor 8"},
        {"QUORL-RECORD 16384x4 2", 0, ""},
        {"QUORL-RECORD 64x48 8", 0, ""},
    };
    for (const Case& c : cases) {
        const std::string desc = write("h.desc", c.header + std::string("\nP 1 1\n")).string();
        for (const std::vector<std::string>& mode : {std::vector<std::string>{"-o", png}, {"--trace"},
                                                      {"--animate", (dir / "h.gif").string()}}) {
            std::vector<std::string> args = {desc};
            args.insert(args.end(), mode.begin(), mode.end());
            const Outcome r = run(args);
            EXPECT_EQ(r.status, c.status) << c.header << " " << mode[0] << r.err;
            if (c.status != 0) {
                EXPECT_EQ(r.err.rfind("quorl-render: " + desc + c.err, 0), 0u) << r.err;
                EXPECT_TRUE(leftovers().empty()) << leftovers()[0];
            }
            // Cleared before the next mode, whose check for leftovers would otherwise find this
            // one's output. Removing a file that does not exist, as after --trace, is no error.
            fs::remove(png), fs::remove(dir / "h.gif");
        }
        // For --check a bad window is a finding about the file, so the status is 1, where drawing
        // the same file gives 2.
        const Outcome check = run({"--check", desc});
        EXPECT_EQ(check.status, c.status == 0 ? 0 : 1) << c.header;
        // The options' window is drawn whatever the recording says.
        EXPECT_EQ(run({desc, "--size=64x48", "-o", png}).status, 0) << c.header;
        // Either option alone is enough to set the recording's window aside: here --pixel-size
        // without --size makes even 99999x99999 pass.
        EXPECT_EQ(run({"--check", "--pixel-size=2", desc}).status, 0) << c.header;
        fs::remove(png);
    }
}

// As cp refuses to copy a file onto itself: the descriptor is never lost.
TEST_F(RenderTest, AnOutputThatIsTheInputIsRefused) {
    const std::string text = "COLOR 2\nR 1 1 9 9\n";
    const std::string desc = write("self.desc", text).string();
    // A hard link is the same file under an unrelated path, and a symbolic link resolves to it.
    // Comparing path strings would miss both, so these rows need the files' identity compared.
    fs::create_hard_link(desc, dir / "hard.desc");
    fs::create_symlink("self.desc", dir / "link.desc");
    const std::string other = write("other.gif", "old").string();
    fs::create_hard_link(other, dir / "other");  // -o takes no .gif: the same file by another name
    struct Case {
        std::vector<std::string> args;
        std::string input;  // standard input
        std::string err;
    } cases[] = {
        {{desc, "-o", desc}, "", desc + ": is the descriptor " + desc + " itself: not overwritten"},
        {{desc, "--animate", (dir / "hard.desc").string()}, "",
         (dir / "hard.desc").string() + ": is the descriptor " + desc + " itself"},
        {{(dir / "link.desc").string(), "-o", (dir / "hard.desc").string()}, "", "itself: not overwritten"},
        {{"-", "-o", desc}, desc, desc + ": is the descriptor standard input itself"},
        {{desc, "-o", (dir / "other").string(), "--animate", other}, "",
         (dir / "other").string() + ": -o and --animate name the same file"},
    };
    for (const Case& c : cases) {
        // The input is fed to standard input. In the row with "-" no descriptor path is on the
        // command line, so the clash can be seen only from the open standard input.
        const Outcome r = run(c.args, c.input);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        // Read again after each row: a refusal that came after the output was opened for writing
        // would already have emptied the descriptor.
        EXPECT_EQ(slurp(desc), text);
    }
    EXPECT_EQ(leftovers(), (std::vector<std::string>{"other", "other.gif"}));
    EXPECT_EQ(slurp(other), "old");
}

// --explain adds key=value words after each plot's five fields; the plots
// stay those of the plain trace, and every line names its record.
TEST_F(RenderTest, TheExplainedTraceParsesAndKeepsThePlainTracesPlots) {
    const std::string desc = write("why.desc", "COLOR 2\nL 0 0 4 2\n  C 10 10 3\nR 1 1 3 2\nF 30 30\nA 50 50\n"
                                               "P 5 5\nY 1 1 3 1\n").string();
    // The small window keeps the fill short: at pixel size 2 it is a 60 by 60 grid, 3600 pixels at
    // most, and still has room for the airbrush at (50, 50).
    const Outcome plain = run({desc, "--trace", "--size=120x120"});
    const Outcome explained = run({desc, "--trace", "--explain", "--size=120x120"});
    ASSERT_EQ(plain.status, 0);
    ASSERT_EQ(explained.status, 0) << explained.err;
    std::istringstream a(plain.out), b(explained.out);
    std::string plainLine, line;
    std::set<std::string> tools;
    size_t count = 0;
    // Both traces are read in step, so an added, lost or reordered plot shows up at its first
    // line; the check after the loop catches extra lines at the end.
    while (std::getline(a, plainLine)) {
        ASSERT_TRUE(std::getline(b, line));
        ++count;
        EXPECT_EQ(line.rfind(plainLine + " line=", 0), 0u) << line;
        std::istringstream words(line.substr(plainLine.size()));
        std::map<std::string, std::string> fields;
        for (std::string word; words >> word;) {
            // Words are split at blanks and then at their first equals sign, so a value may
            // contain "=" but no space.
            const size_t equals = word.find('=');
            ASSERT_NE(equals, std::string::npos) << word;
            fields[word.substr(0, equals)] = word.substr(equals + 1);
        }
        // Indexing a missing key yields an empty string, so a line without a tool puts "" in the
        // set and fails the comparison below.
        tools.insert(fields["tool"]);
        if (fields["tool"] == "circle") {
            EXPECT_EQ(fields["line"], "3");
            EXPECT_EQ(fields["col"], "3");
        }
        if (fields["tool"] == "line") {
            EXPECT_EQ(fields["line"], "2");
        }
    }
    EXPECT_FALSE(std::getline(b, line));
    // Guards against two empty or very short traces agreeing with each other.
    EXPECT_GT(count, 100u);
    EXPECT_EQ(tools, (std::set<std::string>{"airbrush", "circle", "fill", "line", "point", "polyline", "rectangle"}));
    // The circle's second plot for its first pass: x = 0, y = 3 swapped around the centre (10, 10)
    // gives (13, 10). For radius 3 the decision values start at d = 3 - 2 * 3 = -3 and p = 1 - 3 =
    // -2. The text stops at the colon after the source file, so the number after it is free to
    // change.
    EXPECT_NE(explained.out.find("13 10 255 0 0 line=3 col=3 tool=circle x=0 y=3 d=-3 p=-2 point=1 moves_y=no src=src/tools/circle.cpp:"),
              std::string::npos);
}

}  // namespace
