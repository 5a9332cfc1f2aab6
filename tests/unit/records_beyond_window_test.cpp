// The tools the window never had (ELLIPSE, DDA): a program started to draw
// every tool (quorl-render, the page) draws their records and takes their
// keys; the window passes over both exactly as over any word or key it does
// not know, its canvas and its console as they were.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "canvas_fixture.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_check.h"
#include "descriptor/descriptor_player.h"
#include "record/recorder.h"
#include "tools/tools.h"

namespace {

// Replays text from memory; returns what the replay printed.
std::string played(std::string text) {
    return captureStdout([&] {
        std::FILE* file = fmemopen(text.data(), text.size(), "r");
        ASSERT_NE(file, nullptr);
        playDescriptorFile(file);
        std::fclose(file);
    });
}

const char* const BEYOND = "L 1 1 5 3\nELLIPSE 50 40 12 5\nCOLOR 2\nDDA 1 20 9 24\nC 30 30 4\nELLIPSE 9 9 -3 0\n";
// The same with every record the window does not know as an unknown word.
const char* const UNKNOWN = "L 1 1 5 3\nHOUSE 50 40 12 5\nCOLOR 2\nHOUSE 1 20 9 24\nC 30 30 4\nHOUSE 9 9 -3 0\n";

TEST_F(CanvasTest, TheWindowPassesOverTheirRecordsAsOverUnknownWords) {
    const std::string said = played(BEYOND);
    const std::vector<Rgb8> canvas = memoryFrameBuffer.pixels;
    const std::vector<Plot> drawn = plots;
    const DrawMode mode = programState.drawMode;
    startProgram(640, 480);
    EXPECT_EQ(said, played(UNKNOWN));
    EXPECT_TRUE(canvas == memoryFrameBuffer.pixels);
    EXPECT_EQ(drawn, plots);
    EXPECT_EQ(mode, programState.drawMode);
}

TEST_F(CanvasTest, AProgramForEveryToolDrawsThem) {
    programState.allTools = true;
    EXPECT_EQ(played(BEYOND), "Line mode\nEllipse mode\nDDA line mode\nCircle mode\nEllipse mode\n");
    const std::vector<Plot> drawn = plots;
    // The same shapes drawn directly, in the same colours.
    startProgram(640, 480);
    drawLine(1, 1, 5, 3);
    drawEllipse(50, 40, 12, 5);
    programState.currentColor = palette[2];
    drawDdaLine(1, 20, 9, 24);
    drawCircle(30, 30, 4);
    drawEllipse(9, 9, 3, 0);
    EXPECT_EQ(drawn, plots);
}

TEST_F(CanvasTest, AnEllipsesCornerIsClickedWhereItFitsIn32Bits) {
    // The corner right of and above the centre does not fit: it is clicked
    // left of and below it, the same distance away.
    programState.allTools = true;
    played("ELLIPSE 2147483600 -2147483600 2147483647 2147483647\n");
    const std::vector<Plot> drawn = plots;
    startProgram(640, 480);
    drawEllipse(2147483600, -2147483600, 2147483647, 2147483647);
    EXPECT_EQ(drawn, plots);
}

struct KeyCase {
    unsigned char key;
    DrawMode mode;
    const char* said;
};

TEST_F(CanvasTest, TheirKeysSelectThemOnlyInAProgramForEveryTool) {
    for (const KeyCase& c : {KeyCase{'e', MODE_ELLIPSE, "Ellipse mode\n"}, KeyCase{'G', MODE_DDA, "DDA line mode\n"}}) {
        startProgram(640, 480);
        pressKey('l');
        captureStdout([] { click(3, 3); });
        EXPECT_EQ(captureStdout([&] { pressKey(c.key); }), "");
        EXPECT_EQ(programState.drawMode, MODE_LINE);
        EXPECT_TRUE(programState.anchorPending);  // an unknown key keeps the first click too
        programState.allTools = true;
        EXPECT_EQ(captureStdout([&] { pressKey(c.key); }), c.said);
        EXPECT_EQ(programState.drawMode, c.mode);
    }
}

TEST_F(CanvasTest, TheEllipseToolTakesItsCentreThenACornerOfItsBox) {
    programState.allTools = true;
    captureStdout([] { pressKey('e'); });
    click(40, 30);
    EXPECT_TRUE(plots.empty());
    click(32, 33);  // rx = 8, ry = 3 from the offsets, whichever corner
    const std::vector<Plot> drawn = plots;
    plots.clear();
    drawEllipse(40, 30, 8, 3);
    EXPECT_EQ(drawn, plots);
}

std::string slurped(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST_F(CanvasTest, TheirRecordsAreRecordedAndReplayToTheSameCanvas) {
    // A folder of the test's own: other runs may record beside it.
    std::string name = testing::TempDir() + "quorl_beyond_XXXXXX";
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    const std::filesystem::path dir(name), path = dir / "drawn.desc";
    programState.allTools = true;
    std::string error;
    ASSERT_TRUE(startRecording(path.string(), "", error)) << error;
    captureStdout([] {
        pressKey('e');
        click(40, 30), click(45, 20);
        pressKey('3');
        pressKey('g');
        click(5, 5), click(30, 12);
    });
    stopRecording();
    const std::string kept = slurped(path);
    EXPECT_EQ(kept.substr(kept.find('\n') + 1), "ELLIPSE 40 30 5 10\nCOLOR 3\nDDA 5 5 30 12\n");
    const std::vector<Rgb8> canvas = memoryFrameBuffer.pixels;
    startProgram(640, 480);
    programState.allTools = true;
    captureStdout([&] { playDescriptor(path.string()); });
    EXPECT_TRUE(canvas == memoryFrameBuffer.pixels);
    std::filesystem::remove_all(dir);
}

std::vector<std::string> findings(std::string text) {
    std::vector<std::string> found;
    std::FILE* file = fmemopen(text.data(), text.size(), "r");
    if (!file) return found;
    TokenReader in(file);
    checkDescriptor(in, CheckedCanvas{}, [&](const Finding& f) {
        found.push_back(std::to_string(f.line) + ":" + std::to_string(f.column) + ": " + severityName(f.severity) +
                        ": " + f.message);
    });
    std::fclose(file);
    return found;
}

TEST(BeyondWindowCheck, NotesThatTheWindowSkipsThemAndChecksThemAsDrawn) {
    const std::string skips = "is drawn by quorl-render and the page; the window skips it, as it skips any word it does not know";
    EXPECT_EQ(findings("ELLIPSE 10 10 4 3\nDDA 1 1 5 5\n"),
              (std::vector<std::string>{"1:1: note: \"ELLIPSE\" " + skips, "2:1: note: \"DDA\" " + skips}));
    EXPECT_EQ(findings("DDA 1 1 5\n"),
              (std::vector<std::string>{"1:1: note: \"DDA\" " + skips,
                                        "1:1: error: \"DDA\" needs 4 numbers but the file ends after 3: the record is not drawn"}));
    // Shapes that show no pixel: beside the canvas, or around all of it.
    EXPECT_EQ(findings("ELLIPSE -100 50 20 90\n")[1],
              "1:1: warning: the \"ELLIPSE\" record lies wholly outside the 320x240 canvas: it changes no pixel");
    EXPECT_EQ(findings("ELLIPSE 160 120 1000 600\n")[1],
              "1:1: warning: the \"ELLIPSE\" record's ellipse encloses the whole 320x240 canvas: only its rim is drawn, "
              "so it changes no pixel");
    EXPECT_EQ(findings("ELLIPSE 160 120 -200 -130\n").size(), 1u);  // its rim crosses the canvas's corners
    EXPECT_EQ(findings("DDA -5 -5 -1 -9\n")[1],
              "1:1: warning: the \"DDA\" record lies wholly outside the 320x240 canvas: it changes no pixel");
    // The key a COLOR record presses.
    EXPECT_EQ(findings("COLOR 53\n"),
              (std::vector<std::string>{"1:1: warning: COLOR 53 selects no colour (0 to 9 do): it selects the ellipse "
                                        "mode (where quorl-render and the page draw; the window has no such mode, and "
                                        "does nothing)"}));
}

}  // namespace
