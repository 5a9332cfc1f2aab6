/*
 * Drives handleClick and handleDrag directly, with the drawing mode set in programState, and
 * checks the plots and the anchor that links one click to the next. Two-click shapes store the
 * first click and draw on the second, polylines keep moving the anchor on, and the other modes act
 * at once.
 */
#include "canvas_fixture.h"
#include "tools/tools.h"

namespace {

class DispatcherTest : public CanvasTest {
protected:
    // Sets the mode field directly instead of pressing a key, so an anchor left by an earlier call
    // stays pending.
    void clickAll(DrawMode mode, std::initializer_list<Point> clicks) {
        programState.drawMode = mode;
        for (Point p : clicks) handleClick(p.x, p.y);
    }
};

struct TwoClickCase {
    const char* name;
    DrawMode mode;
    Point first, second;
    // Counts plots, not distinct pixels: a circle of radius 0 plots its one pixel eight times.
    size_t plotCount;
};

// The circle's clicks are 3 and 4 apart, which gives radius 5. The rectangle is filled and
// includes both corners: columns 2 to 5 by rows 3 to 7 make 4 × 5 = 20.
const TwoClickCase TWO_CLICK_CASES[] = {
    {"Line", MODE_LINE, {0, 0}, {4, 2}, 5},
    {"LineOnOnePixel", MODE_LINE, {3, 3}, {3, 3}, 1},
    {"CircleRadius5", MODE_CIRCLE, {50, 50}, {53, 54}, 8 * 4},  // four passes for r = 5
    {"CircleRadiusZero", MODE_CIRCLE, {9, 9}, {9, 9}, 8},
    {"Rectangle", MODE_RECTANGLE, {2, 3}, {5, 7}, 20},
    {"RectangleOnOnePixel", MODE_RECTANGLE, {6, 6}, {6, 6}, 1},
};

class TwoClickTest : public DispatcherTest, public testing::WithParamInterface<TwoClickCase> {};

TEST_P(TwoClickTest, FirstClickAnchorsSecondDrawsAndReleases) {
    const TwoClickCase& c = GetParam();
    clickAll(c.mode, {c.first});
    EXPECT_TRUE(plots.empty());
    EXPECT_TRUE(programState.anchorPending);
    EXPECT_EQ(programState.anchorX, c.first.x);
    EXPECT_EQ(programState.anchorY, c.first.y);
    handleClick(c.second.x, c.second.y);
    EXPECT_EQ(plots.size(), c.plotCount);
    EXPECT_FALSE(programState.anchorPending);
}

INSTANTIATE_TEST_SUITE_P(Modes, TwoClickTest, testing::ValuesIn(TWO_CLICK_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatcherTest, CircleRadiusIsTheTruncatedDistance) {
    EXPECT_EQ(circleRadius(0, 0, 3, 4), 5);
    // The distance is about 1.41 and is cut to 1, not rounded.
    EXPECT_EQ(circleRadius(0, 0, 1, 1), 1);
    EXPECT_EQ(circleRadius(10, 10, 10, 10), 0);
    EXPECT_EQ(circleRadius(5, 5, -5, 5), 10);
    EXPECT_EQ(circleRadius(0, 0, 46341, 0), 46341);  // its square no longer fits 32 bits
    EXPECT_EQ(circleRadius(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), 6074000998LL);  // ⌊(2^32 − 1)·√2⌋
    EXPECT_EQ(circleRadius(0, 0, 2000000000, 0), 2000000000);
}

TEST_F(DispatcherTest, PolylineChainsSegmentsUntilReset) {
    clickAll(MODE_POLYLINE, {{0, 0}, {3, 0}, {3, 2}});
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 0}, {3, 1}, {3, 2}}));
    EXPECT_TRUE(programState.anchorPending);
    EXPECT_EQ(programState.anchorX, 3);
    EXPECT_EQ(programState.anchorY, 2);
}

TEST_F(DispatcherTest, PointFloodFillAndAirbrushActOnEveryClick) {
    clickAll(MODE_POINT, {{1, 1}, {2, 2}});
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{1, 1}, {2, 2}}));
    EXPECT_FALSE(programState.anchorPending);
    plots.clear();
    clickAll(MODE_AIRBRUSH, {{50, 50}});
    EXPECT_EQ(plots.size(), 149u);
    plots.clear();
    programState.currentColor = RED;
    // Clearing plots leaves the canvas as it was, but the two points and the disc drawn above do
    // not cut the corner off from the seed.
    clickAll(MODE_FLOODFILL, {{200, 200}});
    EXPECT_EQ(getPixel(0, 0), RED);
}

TEST_F(DispatcherTest, PointModeIgnoresAndKeepsAPendingAnchor) {
    clickAll(MODE_LINE, {{7, 8}});
    clickAll(MODE_POINT, {{1, 1}});
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{1, 1}}));
    EXPECT_TRUE(programState.anchorPending);
    EXPECT_EQ(programState.anchorX, 7);
}

TEST_F(DispatcherTest, ShapeTakesTheColourCurrentAtItsSecondClick) {
    clickAll(MODE_LINE, {{0, 0}});
    // Changed between the two clicks, so a colour remembered with the anchor would show up in the
    // plots.
    programState.currentColor = BLUE;
    handleClick(2, 0);
    for (const Plot& p : plots) EXPECT_EQ(p.color, BLUE);
}

TEST_F(DispatcherTest, OnlyTheAirbrushActsOnDrags) {
    for (DrawMode mode : {MODE_POINT, MODE_LINE, MODE_CIRCLE, MODE_POLYLINE, MODE_RECTANGLE, MODE_FLOODFILL}) {
        programState.drawMode = mode;
        // Set again for each mode, so that one mode's result cannot hide another's.
        programState.anchorPending = true;
        programState.anchorX = 4;
        handleDrag(10, 10);
        EXPECT_TRUE(programState.anchorPending);
        EXPECT_EQ(programState.anchorX, 4);
    }
    EXPECT_TRUE(plots.empty());
    programState.drawMode = MODE_AIRBRUSH;
    handleDrag(10, 10);
    handleDrag(40, 10);
    EXPECT_EQ(plots.size(), 2 * 149u);  // separate discs, nothing in between
    EXPECT_EQ(getPixel(25, 10), WHITE);
}

}  // namespace
