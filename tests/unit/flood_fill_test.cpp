#include <set>

#include "canvas_fixture.h"
#include "tools/tools.h"

namespace {

class FloodFillTest : public CanvasTest {
protected:
    void draw(Color color, void (*shape)()) {
        programState.currentColor = color;
        shape();
        plots.clear();
    }
    size_t pixelsOf(Color color) const {
        size_t n = 0;
        for (int x = 0; x < programState.gridCols; ++x)
            for (int y = 0; y < programState.gridRows; ++y) n += getPixel(x, y) == color;
        return n;
    }
};

TEST_F(FloodFillTest, BlankCanvasFillsEveryGridPixelAndNothingElse) {
    startProgram(645, 485);  // a strip of partial pixels beyond the grid at the right and top
    programState.currentColor = BLUE;
    floodFill(3, 3);
    EXPECT_EQ(plots.size(), 322u * 242u);
    EXPECT_EQ(pixelsOf(BLUE), 322u * 242u);
    std::set<Point> seen;
    for (const Plot& p : plots) {
        ASSERT_TRUE(p.x >= 0 && p.x < 322 && p.y >= 0 && p.y < 242) << Point{p.x, p.y};
        ASSERT_TRUE(seen.insert({p.x, p.y}).second) << "plotted twice: " << Point{p.x, p.y};
    }
    EXPECT_EQ(screenPixel(644, 100), (Rgb8{255, 255, 255}));
}

// The window made smaller while a fill runs: reshape comes only after it,
// but the grid shrinks at once, and the fill ends with the smaller grid full.
TEST_F(FloodFillTest, GridShrinkingUnderARunningFillEndsIt) {
    programState.currentColor = BLUE;
    memoryFrameBuffer.onPlot = [this](int x, int y, Color c) {
        plots.push_back({x, y, c});
        if (plots.size() == 5000) windowShrankTo(100, 61);
    };
    floodFill(0, 0);
    EXPECT_EQ(programState.gridCols, 50);
    EXPECT_EQ(programState.gridRows, 30);
    EXPECT_EQ(pixelsOf(BLUE), 50u * 30u);
    EXPECT_LT(plots.size(), 5000u + 50u * 30u);
}

TEST_F(FloodFillTest, FirstRunExtendsLeftThenRightThenPopsTheLastPush) {
    startProgram(10, 6);  // a 5 x 3 grid
    programState.currentColor = RED;
    floodFill(2, 1);
    const std::vector<Point> expected = {
        {2, 1}, {1, 1}, {0, 1}, {3, 1}, {4, 1},  // the seed's run
        {4, 2}, {3, 2}, {2, 2}, {1, 2}, {0, 2},  // the last push: above the run's right end
        {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0},
    };
    EXPECT_EQ(plottedPoints(), expected);
}

TEST_F(FloodFillTest, ClosedLineOutlineHoldsTheFill) {
    draw(BLACK, [] {
        drawLine(50, 20, 80, 50);
        drawLine(80, 50, 50, 80);
        drawLine(50, 80, 20, 50);
        drawLine(20, 50, 50, 20);
    });
    programState.currentColor = GREEN;
    floodFill(50, 50);
    ASSERT_FALSE(plots.empty());
    for (const Plot& p : plots) ASSERT_LT(std::abs(p.x - 50) + std::abs(p.y - 50), 30) << Point{p.x, p.y};
    EXPECT_EQ(getPixel(10, 10), WHITE);
}

TEST_F(FloodFillTest, CircleOutlineHoldsTheFill) {
    draw(BLACK, [] { drawCircle(100, 100, 37); });
    programState.currentColor = RED;
    floodFill(100, 100);
    for (const Plot& p : plots) ASSERT_LT(std::hypot(p.x - 100, p.y - 100), 37.0) << Point{p.x, p.y};
    EXPECT_EQ(getPixel(100, 140), WHITE);
    EXPECT_EQ(getPixel(100, 100), RED);
}

TEST_F(FloodFillTest, ColourDifferingInOneComponentStopsTheFill) {
    draw(Color(1.0f, 1.0f, 0.0f), [] { drawLine(30, 0, 30, 239); });
    setPixel(30, 100, Color(1.0f, 0.99f, 1.0f));  // one near-white pixel in the wall
    plots.clear();
    programState.currentColor = BLACK;
    floodFill(0, 0);
    EXPECT_EQ(plots.size(), 30u * 240u);
    EXPECT_EQ(getPixel(31, 100), WHITE);
}

TEST_F(FloodFillTest, SameColourIsANoOp) {
    programState.currentColor = WHITE;
    floodFill(5, 5);
    draw(BLACK, [] { fillRectangle(0, 0, 9, 9); });
    programState.currentColor = BLACK;
    programState.delayEnabled = true;  // nothing plotted, so nothing waited for
    floodFill(5, 5);
    EXPECT_TRUE(plots.empty());
}

TEST_F(FloodFillTest, SeedOutsideTheGridFillsNothing) {
    startProgram(645, 485);
    programState.currentColor = BLACK;
    for (Point seed : {Point{322, 10}, Point{10, 242}, Point{-1, 0}, Point{0, -1}, Point{INT32_MAX, INT32_MIN}})
        floodFill(seed.x, seed.y);
    EXPECT_TRUE(plots.empty());
}

TEST_F(FloodFillTest, StackStaysWithinItsBoundOnALadder) {
    // Full rows alternate with rows of single gaps: every run pushes a seed
    // above and below each of its pixels that has an open neighbour.
    draw(BLACK, [] {
        for (int y = 1; y < 240; y += 2)
            for (int x = 1; x < 320; x += 2) setPixel(x, y, BLACK);
    });
    programState.currentColor = RED;
    floodFill(0, 0);
    const size_t filled = plots.size();
    EXPECT_EQ(filled, pixelsOf(RED));
    EXPECT_EQ(filled, 320u * 240u - 160u * 120u);
    EXPECT_GT(floodFillStackPeak, 100u);
    EXPECT_LE(floodFillStackPeak, 2 * filled + 1);
}

TEST_F(FloodFillTest, StackStaysWithinItsBoundOnAComb) {
    draw(BLACK, [] {
        for (int x = 1; x < 320; x += 2) drawLine(x, 1, x, 239);
    });
    programState.currentColor = BLUE;
    floodFill(0, 0);
    EXPECT_EQ(plots.size(), pixelsOf(BLUE));
    EXPECT_EQ(plots.size(), 320u + 160u * 239u);
    EXPECT_LE(floodFillStackPeak, 2 * plots.size() + 1);
}

}  // namespace
