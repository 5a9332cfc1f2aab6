#include <climits>
#include <set>

#include "canvas/plot_reason.h"
#include "canvas_fixture.h"
#include "tools/boundary_fill.h"
#include "tools/tools.h"

namespace {

// The textbook's boundary fill written plainly on a copy of the canvas, as
// the reference: a stack of seeds, each tested when taken, each painted
// pixel pushing right, left, up, down, then the diagonals.
struct Grid {
    int cols, rows;
    std::vector<Color> colors;  // row by row
    Color& at(int x, int y) { return colors[static_cast<size_t>(y) * cols + x]; }
};

Grid canvasCopy() {
    Grid g{programState.gridCols, programState.gridRows, {}};
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.cols; ++x) g.colors.push_back(getPixel(x, y));
    return g;
}

std::vector<Point> referenceFill(Grid g, Point seed, Color boundary, Color fill, int neighbours) {
    const Point steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    std::vector<Point> painted, stack = {seed};
    while (!stack.empty()) {
        const Point p = stack.back();
        stack.pop_back();
        if (p.x < 0 || p.y < 0 || p.x >= g.cols || p.y >= g.rows) continue;
        if (g.at(p.x, p.y) == boundary || g.at(p.x, p.y) == fill) continue;
        g.at(p.x, p.y) = fill;
        painted.push_back(p);
        for (int i = 0; i < neighbours; ++i) stack.push_back({p.x + steps[i].x, p.y + steps[i].y});
    }
    return painted;
}

class BoundaryFillTest : public CanvasTest {
protected:
    void draw(Color color, void (*shape)()) {
        programState.currentColor = color;
        shape();
        plots.clear();
    }
    // The diamond |x - 60| + |y - 60| = 40 in lines: its sides are diagonal
    // steps, pixels touching only at their corners.
    void drawDiamond() {
        draw(BLACK, [] {
            drawLine(60, 20, 100, 60);
            drawLine(100, 60, 60, 100);
            drawLine(60, 100, 20, 60);
            drawLine(20, 60, 60, 20);
        });
    }
};

TEST_F(BoundaryFillTest, PushesRightLeftUpDownAndTakesTheLastPushFirst) {
    startProgram(6, 6);  // a 3 x 3 grid
    programState.currentColor = RED;
    boundaryFill4(1, 1, BLACK);
    // From (1, 1) the last push, down, comes first; from each pixel after
    // it the walk turns the same way round the grid.
    const std::vector<Point> expected = {{1, 1}, {1, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}};
    EXPECT_EQ(plottedPoints(), expected);
}

TEST_F(BoundaryFillTest, DiagonalStepsHoldAFourConnectedFillAndLetAnEightConnectedOneThrough) {
    drawDiamond();
    const Grid before = canvasCopy();
    programState.currentColor = GREEN;
    boundaryFill4(60, 60, BLACK);
    EXPECT_EQ(plottedPoints(), referenceFill(before, {60, 60}, BLACK, GREEN, 4));
    ASSERT_FALSE(plots.empty());
    for (const Plot& p : plots) ASSERT_LT(std::abs(p.x - 60) + std::abs(p.y - 60), 40) << Point{p.x, p.y};
    EXPECT_EQ(getPixel(0, 0), WHITE);

    startProgram(640, 480);
    drawDiamond();
    programState.currentColor = GREEN;
    boundaryFill8(60, 60, BLACK);
    EXPECT_EQ(plottedPoints(), referenceFill(before, {60, 60}, BLACK, GREEN, 8));
    EXPECT_EQ(getPixel(0, 0), GREEN);  // leaked through the diagonal steps
    EXPECT_EQ(getPixel(319, 239), GREEN);
}

TEST_F(BoundaryFillTest, AnEightConnectedFillIsHeldByAFourConnectedOutline) {
    // A rectangle's outline of horizontal and vertical lines has no diagonal gap.
    draw(BLUE, [] {
        drawLine(10, 10, 50, 10);
        drawLine(50, 10, 50, 30);
        drawLine(50, 30, 10, 30);
        drawLine(10, 30, 10, 10);
    });
    const Grid before = canvasCopy();
    programState.currentColor = RED;
    boundaryFill8(30, 20, BLUE);
    EXPECT_EQ(plottedPoints(), referenceFill(before, {30, 20}, BLUE, RED, 8));
    EXPECT_EQ(plots.size(), 39u * 19u);
}

TEST_F(BoundaryFillTest, OtherColoursArePaintedOverAndTheFillColourStopsIt) {
    // Inside a black box: a green blob, painted over; a red wall, the fill's
    // own colour, which stops it as the boundary does.
    draw(BLACK, [] {
        drawLine(0, 0, 40, 0);
        drawLine(40, 0, 40, 20);
        drawLine(40, 20, 0, 20);
        drawLine(0, 20, 0, 0);
    });
    draw(GREEN, [] { fillRectangle(5, 5, 8, 8); });
    draw(RED, [] { drawLine(20, 1, 20, 19); });
    const Grid before = canvasCopy();
    programState.currentColor = RED;
    boundaryFill4(10, 10, BLACK);
    EXPECT_EQ(plottedPoints(), referenceFill(before, {10, 10}, BLACK, RED, 4));
    EXPECT_EQ(plots.size(), 19u * 19u);
    EXPECT_EQ(getPixel(6, 6), RED);
    EXPECT_EQ(getPixel(25, 10), WHITE);
}

TEST_F(BoundaryFillTest, SeedsThatFillNothing) {
    draw(BLACK, [] { drawLine(5, 0, 5, 239); });
    draw(RED, [] { setPixel(9, 9, RED); });
    programState.currentColor = RED;
    boundaryFill4(5, 50, BLACK);  // on the boundary
    boundaryFill8(9, 9, BLACK);   // already of the fill colour
    for (Point seed : {Point{320, 10}, Point{10, 240}, Point{-1, 0}, Point{0, -1}, Point{INT_MAX, INT_MIN}}) {
        boundaryFill4(seed.x, seed.y, BLACK);
        boundaryFill8(seed.x, seed.y, BLACK);
    }
    EXPECT_TRUE(plots.empty());
}

TEST_F(BoundaryFillTest, TheCanvasEdgeHoldsTheFillAndAPartialColumnIsNotFilled) {
    startProgram(645, 485);  // a strip of partial pixels beyond the grid at the right and top
    programState.currentColor = BLUE;
    boundaryFill8(3, 3, BLACK);
    EXPECT_EQ(plots.size(), 322u * 242u);
    std::set<Point> seen;
    for (const Plot& p : plots) {
        ASSERT_TRUE(p.x >= 0 && p.x < 322 && p.y >= 0 && p.y < 242) << Point{p.x, p.y};
        ASSERT_TRUE(seen.insert({p.x, p.y}).second) << "plotted twice: " << Point{p.x, p.y};
    }
}

TEST_F(BoundaryFillTest, StackStaysWithinItsBound) {
    // A blank canvas, and the diamond's inside: each painted pixel took one
    // seed and pushed 4 or 8 at most.
    for (int neighbours : {4, 8}) {
        startProgram(640, 480);
        programState.currentColor = RED;
        neighbours == 4 ? boundaryFill4(100, 100, BLACK) : boundaryFill8(100, 100, BLACK);
        EXPECT_EQ(plots.size(), 320u * 240u);
        EXPECT_LE(boundaryFillStackPeak, 1 + static_cast<size_t>(neighbours - 1) * plots.size());
        EXPECT_GT(boundaryFillStackPeak, 100u);
    }
    drawDiamond();
    programState.currentColor = GREEN;
    boundaryFill4(60, 60, BLACK);
    EXPECT_LE(boundaryFillStackPeak, 1 + 3 * plots.size());
}

TEST_F(BoundaryFillTest, GridShrinkingUnderARunningFillEndsIt) {
    programState.currentColor = BLUE;
    memoryFrameBuffer.onPlot = [this](int x, int y, Color c) {
        plots.push_back({x, y, c});
        if (plots.size() == 5000) windowShrankTo(100, 61);
    };
    boundaryFill4(0, 0, BLACK);
    EXPECT_EQ(programState.gridCols, 50);
    EXPECT_EQ(programState.gridRows, 30);
    for (int x = 0; x < 50; ++x)
        for (int y = 0; y < 30; ++y) ASSERT_EQ(getPixel(x, y), BLUE) << Point{x, y};
}

// A rerun stopped at one of its plots draws nothing more: the fill must end
// there instead of taking the pixels it could not paint again and again.
TEST_F(BoundaryFillTest, ACanvasThatStopsDrawingEndsTheFill) {
    for (int neighbours : {4, 8}) {
        startProgram(640, 480);
        programState.currentColor = BLUE;
        memoryFrameBuffer.onPlot = [this](int x, int y, Color c) {
            plots.push_back({x, y, c});
            if (plots.size() == 10) memoryFrameBuffer.frozen = true;
        };
        neighbours == 4 ? boundaryFill4(50, 50, BLACK) : boundaryFill8(50, 50, BLACK);
        memoryFrameBuffer.frozen = false;
        EXPECT_EQ(plots.size(), 10u);
    }
}

std::vector<std::string> heard;
void listen(const std::string& words) { heard.push_back(words); }

TEST_F(BoundaryFillTest, EachPlotNamesTheNeighbourItCameFromAndTheStacksDepth) {
    startProgram(6, 6);
    heard.clear();
    setReasonListener(listen);
    programState.currentColor = RED;
    boundaryFill4(1, 1, BLACK);
    boundaryFill8(0, 0, BLUE);  // RED everywhere now: nothing
    setReasonListener(nullptr);
    ASSERT_EQ(heard.size(), 9u);
    // (1, 1) pushed 4; (1, 0) taken, 3 wait. (1, 0) pushes (2, 0) and
    // (0, 0), not (1, 1), red already, nor (1, -1), off the canvas; (0, 0)
    // taken, 4 wait. (0, 0) pushes only (0, 1): taken, 4 wait.
    EXPECT_EQ(heard[0], "tool=boundary seed=1,1 from=seed depth=0 boundary=0,0,0");
    EXPECT_EQ(heard[1], "tool=boundary seed=1,1 from=1,1 step=down depth=3 boundary=0,0,0");
    EXPECT_EQ(heard[2], "tool=boundary seed=1,1 from=1,0 step=left depth=4 boundary=0,0,0");
    EXPECT_EQ(heard[3], "tool=boundary seed=1,1 from=0,0 step=up depth=4 boundary=0,0,0");

    startProgram(6, 6);
    heard.clear();
    setReasonListener(listen);
    programState.currentColor = GREEN;
    boundaryFill8(1, 1, BLUE);
    setReasonListener(nullptr);
    ASSERT_EQ(heard.size(), 9u);
    EXPECT_EQ(heard[1], "tool=boundary8 seed=1,1 from=1,1 step=down_left depth=7 boundary=0,0,255");
}

}  // namespace
