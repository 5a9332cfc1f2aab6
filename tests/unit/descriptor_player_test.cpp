/*
 * Replays descriptor texts and checks three things: the mode lines printed, the pixels plotted in
 * order, and the program state left behind. The table covers the parsing rules and the drawing of
 * each record, one text per row. The single tests after it cover what a table row cannot express:
 * colours, a pending anchor shared with clicks made by hand, the fill delay, replays started by
 * display, and a replay that ends the process.
 */
#include "player_fixture.h"
#include "tools/tools.h"

namespace {

struct PlayerCase {
    const char* name;
    const char* text;
    // A mode line is expected only when a record changes the mode. Point mode is current at the
    // start, so "P 3 4" prints nothing, and a second L after an L adds no line.
    const char* output;
    // Repeated plots count: a circle of radius 1 touches four pixels but plots eight times.
    std::vector<Point> plots;  // in order
};

// An L record cut short or holding a bad number expects no "Line mode", so its numbers must be
// read before the mode changes. A polyline plots each inner corner twice, as the end of one
// segment and the start of the next: "Y 0 0 2 0 2 1" gives (2, 0) two times. COLOR -207 and COLOR
// 305 both wrap to 49, and both print their line, although the second finds the mode already set.
const PlayerCase PLAYER_CASES[] = {
    {"Point", "P 3 4", "", {{3, 4}}},
    {"Line", "L 0 0 4 2", "Line mode\n", {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    {"Circle", "C 10 10 1", "Circle mode\n", {{11, 10}, {11, 10}, {9, 10}, {9, 10}, {10, 11}, {10, 9}, {10, 11}, {10, 9}}},
    {"CircleNegativeRadius", "C 10 10 -1", "Circle mode\n",
     {{11, 10}, {11, 10}, {9, 10}, {9, 10}, {10, 11}, {10, 9}, {10, 11}, {10, 9}}},
    {"Rectangle", "R 1 1 2 2", "Rectangle mode\n", {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
    {"Polyline", "Y 0 0 2 0 2 1", "Polyline mode\n", {{0, 0}, {1, 0}, {2, 0}, {2, 0}, {2, 1}}},
    {"PolylineFirstPairOnNextLine", "Y\n0 0 2 0\n", "Polyline mode\n", {{0, 0}, {1, 0}, {2, 0}}},
    {"PolylineContinuesAcrossRecords", "Y 0 0 1 0\nY 1 1\n", "Polyline mode\n", {{0, 0}, {1, 0}, {1, 0}, {1, 1}}},
    {"PolylinePairsOnNextLineAreSkipped", "Y 1 1\n2 2\nP 5 5", "Polyline mode\nPoint mode\n", {{5, 5}}},
    {"PolylineIncompletePairEndsTheRecord", "Y 0 0 1 0 7\nP 5 5", "Polyline mode\nPoint mode\n",
     {{0, 0}, {1, 0}, {5, 5}}},
    {"PolylineBadPairSkipsItsLine", "Y 0 0 1 x 3 3\nP 5 5", "Polyline mode\nPoint mode\n", {{5, 5}}},
    {"OtherRecordRestartsTheChain", "Y 0 0 1 0\nL 5 5 5 6\nY 9 9", "Polyline mode\nLine mode\nPolyline mode\n",
     {{0, 0}, {1, 0}, {5, 5}, {5, 6}}},
    {"ModeKeptAcrossRecords", "L 0 0 1 0 L 3 0 4 0", "Line mode\n", {{0, 0}, {1, 0}, {3, 0}, {4, 0}}},
    {"LowerCaseKeywordsAreSkipped", "l 0 0 4 2 p 1 1 P 7 7", "", {{7, 7}}},
    {"GluedKeywordIsSkipped", "L10 0 0 0 P 7 7", "", {{7, 7}}},
    {"UnknownTokensSkippedOneByOne", "HOUSE 1 2 P 3 3", "", {{3, 3}}},
    {"End", "P 1 1 END P 2 2", "", {{1, 1}}},
    {"EmptyFile", "", "", {}},
    {"OnlyEnd", "END\nL 0 0 5 5", "", {}},
    {"IncompleteRecordAtTheEnd", "P 1 1\nL 0 0 5", "", {{1, 1}}},
    {"NonIntegerArgumentEndsTheReplay", "P 1 1\nL 0 0 five 5\nP 2 2", "", {{1, 1}}},
    {"NumberTooLargeEndsTheReplay", "P 1 1\nP 2147483648 0\nP 2 2", "", {{1, 1}}},
    {"LargestNumbersAreRead", "P 2147483647 -2147483648 P 0 0", "", {{0, 0}}},
    {"SignedNumbers", "P +3 -0", "", {{3, 0}}},
    {"NumberGluedToAWordReadsTheDigits", "P 1 2x P 3 3", "", {{1, 2}, {3, 3}}},
    {"ColorKeepsTheMode", "L 0 0 1 0\nCOLOR 2\nL 0 1 1 1", "Line mode\n", {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
    {"Color49IsTheAirbrushKey", "COLOR 49", "Airbrush mode\n", {}},
    {"ColorWrapsModulo256", "COLOR -207\nCOLOR 305", "Airbrush mode\nAirbrush mode\n", {}},
    {"TabsAndCarriageReturns", "P\t1\r\n1\r\nY 0 5 1 5\r\nP 9 9", "Polyline mode\nPoint mode\n",
     {{1, 1}, {0, 5}, {1, 5}, {9, 9}}},
};

// The parameter interface is mixed in here so that PlayerTest itself stays free of parameters and
// can serve the TEST_F tests below.
class PlayerTableTest : public PlayerTest, public testing::WithParamInterface<PlayerCase> {};

TEST_P(PlayerTableTest, ReplaysRecords) {
    const PlayerCase& c = GetParam();
    EXPECT_EQ(play(c.text), c.output);
    EXPECT_EQ(plottedPoints(), c.plots);
    // The flag must be down again however the replay ended: at the end of the text, at END or at a
    // bad number.
    EXPECT_FALSE(programState.replayingDescriptor);
}

INSTANTIATE_TEST_SUITE_P(Texts, PlayerTableTest, testing::ValuesIn(PLAYER_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, ColourRecordsSelectPaletteColours) {
    play("COLOR 2\nP 1 1\nCOLOR 0\nP 2 2\nCOLOR 4");
    // Stops before the indexing below if the number of plots is wrong.
    ASSERT_EQ(plots.size(), 2u);
    EXPECT_EQ(plots[0].color, RED);
    EXPECT_EQ(plots[1].color, WHITE);
    EXPECT_EQ(programState.currentColor, BLUE);  // left in effect for drawing by hand
}

TEST_F(PlayerTest, ModeAndAnchorAreLeftForDrawingByHand) {
    play("Y 4 4");
    EXPECT_EQ(programState.drawMode, MODE_POLYLINE);
    EXPECT_TRUE(programState.anchorPending);
    // The lone pair of the Y record left its anchor at (4, 4), so this click draws the segment
    // from there.
    handleClick(6, 4);
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{4, 4}, {5, 4}, {6, 4}}));
}

TEST_F(PlayerTest, CurrentModeKeepsAPendingAnchor) {
    programState.drawMode = MODE_LINE;
    handleClick(0, 0);
    play("L 5 5 6 6");  // no key delivered: the hand-made anchor takes the first click
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    // The click at (5, 5) used up the anchor at (0, 0), and the one at (6, 6) then set a new
    // anchor, which is still waiting.
    EXPECT_TRUE(programState.anchorPending);
}

TEST_F(PlayerTest, FloodFillReplaysWithoutDelay) {
    programState.delayEnabled = true;
    play("F 3 3");
    EXPECT_EQ(plots.size(), 320u * 240u);  // at 5 ms each this would take six minutes
    EXPECT_FALSE(programState.replayingDescriptor);
    // The replay skips the delay without changing the setting, which still applies to later fills
    // by hand.
    EXPECT_TRUE(programState.delayEnabled);
}

TEST_F(PlayerTest, MissingFileIsReportedOnEveryReplay) {
    // The directory does not exist either, so opening the file must fail.
    const std::string missing = testing::TempDir() + "no such dir/none.desc";
    EXPECT_EQ(captureStdout([&] { playDescriptor(missing); }), "Failed to open file: " + missing + "\n");
    programState.descriptorGiven = true;
    programState.descriptorPath = missing;
    EXPECT_EQ(captureStdout(display), "Failed to open file: " + missing + "\n");
    EXPECT_TRUE(plots.empty());
}

TEST_F(PlayerTest, DisplayReplaysOntoAClearedCanvas) {
    // The unnamed stream is destroyed at the end of this statement, which writes out and closes
    // the file before display reads it.
    std::ofstream(path) << "R 0 0 3 3\n";
    programState.descriptorGiven = true;
    programState.descriptorPath = path;
    // Lies outside the rectangle, so only clearing the canvas can turn it white again.
    setPixel(100, 100, RED);
    EXPECT_EQ(captureStdout(display), "Rectangle mode\n");
    EXPECT_EQ(getPixel(100, 100), WHITE);
    EXPECT_EQ(getPixel(3, 3), BLACK);
    EXPECT_EQ(captureStdout(display), "");  // the mode is current now
}

TEST(PlayerDeathTest, Color65QuitsWithStatusOne) {
    const std::string path = testing::TempDir() + "quorl_quit.desc";
    std::ofstream(path) << "COLOR 65\nP 1 1\n";
    // The replay runs in a child process, which exits in place of the test program; the file is
    // therefore written before and removed after by the parent.
    EXPECT_EXIT(playDescriptor(path), testing::ExitedWithCode(1), "");
    std::remove(path.c_str());
}

}  // namespace
