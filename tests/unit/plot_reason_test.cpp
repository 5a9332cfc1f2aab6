// Each tool says why it plots each pixel, in its algorithm's own terms: the
// values below are worked by hand from the algorithms' definitions.
#include <string>
#include <vector>

#include <fstream>

#include "canvas/plot_reason.h"
#include "canvas_fixture.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "tools/reasons/said.h"
#include "tools/tools.h"

namespace {

std::vector<std::string> heard;
void listen(const std::string& words) { heard.push_back(words); }

class ReasonTest : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        heard.clear();
        setReasonListener(listen);
    }
    void TearDown() override {
        setReasonListener(nullptr);
        CanvasTest::TearDown();
    }
    // Each plot with its reason, "x,y: words".
    std::vector<std::string> explained() const {
        std::vector<std::string> lines;
        for (size_t i = 0; i < plots.size() && i < heard.size(); ++i)
            lines.push_back(std::to_string(plots[i].x) + "," + std::to_string(plots[i].y) + ": " + heard[i]);
        return lines;
    }
};

TEST_F(ReasonTest, ALineSaysItsDecisionValueAndStep) {
    // (0,0)–(4,2): major 4, minor 2; d starts at 2·2 − 4 = 0, a tie, which
    // steps diagonally; then −4 (straight), 0 (diagonal), −4 (straight). i
    // counts the walk's steps.
    drawLine(0, 0, 4, 2);
    const std::string inc = " inc_straight=4 inc_diagonal=-4";
    EXPECT_EQ(explained(), (std::vector<std::string>{
                               "0,0: tool=line major=x" + inc + " i=0",
                               "1,1: tool=line major=x d=0 step=diagonal" + inc + " i=1",
                               "2,1: tool=line major=x d=-4 step=straight" + inc + " i=2",
                               "3,2: tool=line major=x d=0 step=diagonal" + inc + " i=3",
                               "4,2: tool=line major=x d=-4 step=straight" + inc + " i=4",
                           }));
    plots.clear(), heard.clear();
    drawLine(0, 0, 2, 4);  // y-major: the same decisions along y
    EXPECT_EQ(explained(), (std::vector<std::string>{
                               "0,0: tool=line major=y" + inc + " i=0",
                               "1,1: tool=line major=y d=0 step=diagonal" + inc + " i=1",
                               "1,2: tool=line major=y d=-4 step=straight" + inc + " i=2",
                               "2,3: tool=line major=y d=0 step=diagonal" + inc + " i=3",
                               "2,4: tool=line major=y d=-4 step=straight" + inc + " i=4",
                           }));
}

// Another course book's convention is said in the words, and in the
// sentences made of them; the window's adds no word.
TEST_F(ReasonTest, AConventionIsSaidWhereItDecides) {
    programState.convention = Convention{TieRule::STRAIGHT, LineStart::FIRST};
    drawLine(4, 2, 0, 0);  // from (4, 2): d = 0 straight to (3, 2), then 4 diagonal to (2, 1)
    const std::string inc = " inc_straight=4 inc_diagonal=-4";
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(explained()[0], "4,2: tool=line major=x" + inc + " i=0 tie=straight start=first");
    EXPECT_EQ(explained()[1], "3,2: tool=line major=x d=0 step=straight" + inc + " i=1 tie=straight start=first");
    EXPECT_EQ(reasonSentence(heard[0]), "It is where the line starts, the point given first: no decision chooses it.");
    EXPECT_EQ(reasonSentence(heard[1]), "Decision value 0 before this step: a tie at 0, which steps straight here (below "
                                        "0 or at 0, a tie, steps straight (as --tie=straight); above 0 steps diagonally).");
    plots.clear(), heard.clear();
    // Radius 4: p = −3 at (0, 4), then p = 0 at (1, 4), a tie that keeps y.
    drawCircle(10, 10, 4);
    ASSERT_GE(heard.size(), 9u);
    EXPECT_EQ(explained()[8], "14,11: tool=circle x=1 y=4 d=1 p=0 point=1 moves_y=no tie=straight");
    EXPECT_EQ(reasonSentence(heard[8]), "The pass (x, y) = (1, 4) plots its symmetric point 1 of 8, (cx + y, cy + x); "
                                        "decision value 1 (p = 0): p = 0, a tie, so y stays for the next pass (as "
                                        "--tie=straight).");
    programState.convention = Convention{};
    plots.clear(), heard.clear();
    drawCircle(10, 10, 4);
    ASSERT_GE(heard.size(), 9u);
    EXPECT_EQ(explained()[8], "14,11: tool=circle x=1 y=4 d=1 p=0 point=1 moves_y=yes");
    EXPECT_EQ(reasonSentence(heard[8]), "The pass (x, y) = (1, 4) plots its symmetric point 1 of 8, (cx + y, cy + x); "
                                        "decision value 1 (p = 0): p = 0, a tie, so y moves down for the next pass (the "
                                        "window's rule at a tie).");
}

TEST_F(ReasonTest, ACircleSaysItsPassAndWhichOfTheEightPoints) {
    // Radius 3: d = 3 − 2r = −3 at (0, 3); −3 < 0 keeps y, d += 4·0 + 6 → 3
    // at (1, 3); 3 ≥ 0 moves y, d += 4(1 − 3) + 10 → 5 at (2, 2).
    drawCircle(10, 10, 3);
    ASSERT_EQ(heard.size(), 24u);
    EXPECT_EQ(explained()[0], "13,10: tool=circle x=0 y=3 d=-3 p=-2 point=1 moves_y=no");
    EXPECT_EQ(explained()[5], "10,7: tool=circle x=0 y=3 d=-3 p=-2 point=6 moves_y=no");
    EXPECT_EQ(explained()[8], "13,11: tool=circle x=1 y=3 d=3 p=1 point=1 moves_y=yes");
    EXPECT_EQ(explained()[23], "8,8: tool=circle x=2 y=2 d=5 p=2 point=8 moves_y=yes");
}

TEST_F(ReasonTest, ARectangleSaysItsRowAndTheRowsLineStep) {
    fillRectangle(1, 1, 2, 2);
    const std::string inc = " major=x inc_straight=0 inc_diagonal=-2";
    EXPECT_EQ(explained(), (std::vector<std::string>{
                               "1,1: tool=rectangle row=1" + inc + " i=0",
                               "2,1: tool=rectangle row=1 major=x d=-1 step=straight inc_straight=0 inc_diagonal=-2 i=1",
                               "1,2: tool=rectangle row=2" + inc + " i=0",
                               "2,2: tool=rectangle row=2 major=x d=-1 step=straight inc_straight=0 inc_diagonal=-2 i=1",
                           }));
    plots.clear(), heard.clear();
    drawLine(0, 0, 1, 0);  // a line after the rectangle is a line again
    EXPECT_EQ(heard[0], "tool=line major=x inc_straight=0 inc_diagonal=-2 i=0");
}

TEST_F(ReasonTest, AFillSaysItsSeedsRunsAndPushes) {
    // A 3x3 white room in a black frame, filled from its centre (2, 2).
    programState.currentColor = BLACK;
    fillRectangle(0, 0, 4, 4);
    programState.currentColor = WHITE;
    fillRectangle(1, 1, 3, 3);
    plots.clear(), heard.clear();
    programState.currentColor = Color(1, 0, 0);
    floodFill(2, 2);
    EXPECT_EQ(explained(), (std::vector<std::string>{
        "2,2: tool=fill seed=2,2 replaced=255,255,255 waiting=0 pushed=none",
        "1,2: tool=fill run=left seed=2,2 waiting=0",
        "3,2: tool=fill run=right seed=2,2 waiting=0",
        // The run pushed, left to right, each pixel below before the one above.
        "3,3: tool=fill seed=3,3 replaced=255,255,255 waiting=5 pushed=1,1;1,3;2,1;2,3;3,1;3,3",
        "2,3: tool=fill run=left seed=3,3 waiting=5",
        "1,3: tool=fill run=left seed=3,3 waiting=5",
        // Row 3 pushed nothing (red below, the frame above); four seeds wait.
        "3,1: tool=fill seed=3,1 replaced=255,255,255 waiting=4 pushed=none",
        "2,1: tool=fill run=left seed=3,1 waiting=4",
        "1,1: tool=fill run=left seed=3,1 waiting=4",
    }));
}

TEST_F(ReasonTest, AnAirbrushDabSaysDistanceWeightAndColours) {
    // Over a red pixel, blue at distance 5: weight 2/7, so red keeps 5/7 of
    // its level (182) and blue takes 2/7 (73).
    programState.currentColor = Color(1, 0, 0);
    setPixel(25, 20, programState.currentColor);
    plots.clear(), heard.clear();
    programState.currentColor = Color(0, 0, 1);
    airbrush(20, 20);
    bool found = false;
    for (const std::string& line : explained())
        if (line.rfind("25,20: ", 0) == 0) {
            EXPECT_EQ(line, "25,20: tool=airbrush distance=5.000 weight=0.286 read=255,0,0 wrote=182,0,73");
            found = true;
        }
    EXPECT_TRUE(found);
    EXPECT_EQ(explained()[0].substr(0, 6), "13,20:");  // column by column from the left, the rim first
}

TEST_F(ReasonTest, APointIsItsClickAndPolylineSegmentsNameTheirCorners) {
    handleClick(5, 6);
    programState.drawMode = MODE_POLYLINE;
    handleClick(0, 0);
    handleClick(1, 0);
    handleClick(1, 1);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "tool=point click=5,6",
                         "tool=polyline from=0,0 to=1,0 major=x inc_straight=0 inc_diagonal=-2 i=0",
                         "tool=polyline from=0,0 to=1,0 major=x d=-1 step=straight inc_straight=0 inc_diagonal=-2 i=1",
                         "tool=polyline from=1,0 to=1,1 major=y inc_straight=0 inc_diagonal=-2 i=0",
                         "tool=polyline from=1,0 to=1,1 major=y d=-1 step=straight inc_straight=0 inc_diagonal=-2 i=1"}));
}

TEST_F(ReasonTest, NobodyListeningMeansNoWords) {
    setReasonListener(nullptr);
    drawLine(0, 0, 40, 20);
    floodFill(100, 100);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(plots.empty());
}

}  // namespace

// The page learns why a plot was made by running the action again and
// listening from that plot on only, then freezing the canvas: the words
// must be those of a run listened to throughout, and the canvas the canvas
// after that many plots, for every tool and every plot.
namespace rerun {

struct Heard {
    std::vector<std::string> words;  // for each plot
    std::vector<std::vector<Rgb8>> canvases;  // after each plot
};

std::string lastWords;
void keepLast(const std::string& words) { lastWords = words; }

const char* const DRAWINGS[] = {
    "L 2 3 40 17",
    "C 30 30 9",
    "Y 5 5 40 5 40 30 5 30 5 6",
    "R 3 4 20 12",
    "R 10 10 30 30\nCOLOR 0\nR 15 15 25 25\nCOLOR 2\nF 11 11",  // a fill around a hole, with pushes
    "COLOR 4\nA 20 20\nA 24 21",
    "P 7 7\nCOLOR 3\nL 0 0 8 30",
};

class RerunTest : public CanvasTest, public testing::WithParamInterface<const char*> {
protected:
    std::string path = testing::TempDir() + "quorl_rerun_test.desc";
    void TearDown() override {
        setReasonListener(nullptr);
        setReasonTracking(false);
        memoryFrameBuffer.frozen = false;
        std::remove(path.c_str());
        CanvasTest::TearDown();
    }
};

TEST_P(RerunTest, ListeningFromOnePlotOnGivesItsWordsAndItsCanvas) {
    std::ofstream(path) << GetParam();
    Heard full;
    setReasonListener(keepLast);
    // Listened throughout: the words before each plot, the canvas after it.
    startProgram(80, 60);
    memoryFrameBuffer.onPlot = [&](int, int, Color) {
        full.words.push_back(lastWords);
        full.canvases.push_back(memoryFrameBuffer.pixels);
    };
    captureStdout([this] { playDescriptor(path); });
    setReasonListener(nullptr);
    ASSERT_FALSE(full.words.empty());
    for (size_t k = 1; k <= full.words.size(); ++k) {
        size_t seen = 0;
        std::string words;
        setReasonTracking(true);
        setReasonListener(k == 1 ? keepLast : nullptr);
        setReasonContext("");  // nothing heard before is left over
        lastWords.clear();
        startProgram(80, 60);
        memoryFrameBuffer.onPlot = [&](int, int, Color) {
            ++seen;
            if (seen == k - 1) setReasonListener(keepLast);
            if (seen != k) return;
            words = lastWords;
            setReasonListener(nullptr);
            memoryFrameBuffer.frozen = true;
            programState.quitRequested = true;
        };
        captureStdout([this] { playDescriptor(path); });
        memoryFrameBuffer.frozen = false;
        setReasonTracking(false);
        EXPECT_EQ(words, full.words[k - 1]) << "plot " << k;
        EXPECT_TRUE(memoryFrameBuffer.pixels == full.canvases[k - 1]) << "the canvas after plot " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Drawings, RerunTest, testing::ValuesIn(DRAWINGS));

}  // namespace rerun
