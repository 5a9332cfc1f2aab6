/*
 * Drives the window's event handlers directly, without opening a window, and checks what they
 * leave in programState, the plot log and the frame buffer. Mouse positions arrive in window
 * pixels with y growing downwards, and are turned into grid cells whose rows grow upwards. The
 * tests also cover which presses arm a drag, what a resize or redisplay discards, and how long a
 * delayed plot takes.
 */
#include "events/window_events.h"
#include "commands/keyboard.h"
#include <chrono>

#include <GL/freeglut_std.h>

#include "canvas_fixture.h"
#include "tools/tools.h"

namespace {

struct MappingCase {
    int pixelSize, windowHeight;
    int windowX, windowY;
    Point grid;
};

// The row comes from flipping y before dividing: with height 480 and size 2, windowY 477 gives
// (479 - 477) / 2 = 1.
const MappingCase MAPPING_CASES[] = {
    {2, 480, 0, 479, {0, 0}},       // bottom row of the window
    {2, 480, 1, 478, {0, 0}},
    {2, 480, 2, 477, {1, 1}},
    {2, 480, 3, 0, {1, 239}},       // top row of the window
    {8, 480, 639, 0, {79, 59}},
    {8, 480, 7, 472, {0, 0}},
    {8, 480, 8, 471, {1, 1}},
    {2, 481, 0, 0, {0, 240}},       // the strip above the last full row
    {2, 480, -1, 480, {0, 0}},      // truncation toward zero just outside
    {8, 480, -7, 486, {0, 0}},
    {8, 480, -8, 487, {-1, -1}},
};

class MappingTest : public CanvasTest, public testing::WithParamInterface<MappingCase> {};

TEST_P(MappingTest, WindowToGrid) {
    const MappingCase& c = GetParam();
    programState.pixelSize = c.pixelSize;
    programState.windowHeight = c.windowHeight;
    EXPECT_EQ((Point{gridColumnAt(c.windowX), gridRowAt(c.windowY)}), c.grid);
}

INSTANTIATE_TEST_SUITE_P(Positions, MappingTest, testing::ValuesIn(MAPPING_CASES));

TEST_F(CanvasTest, RowMappingSurvivesExtremeCoordinates) {
    // The expected value is worked out in 64 bits, since 479 - INT32_MIN is 2147484127, too large
    // for a 32-bit int, although its half fits.
    EXPECT_EQ(gridRowAt(INT32_MIN), (479LL - INT32_MIN) / 2);
    EXPECT_EQ(gridRowAt(INT32_MAX), (479LL - INT32_MAX) / 2);
}

TEST_F(CanvasTest, LeftPressClicksAndArmsDrags) {
    // Column 10 / 2 = 5 and row (479 - 469) / 2 = 5.
    mouse(GLUT_LEFT_BUTTON, GLUT_DOWN, 10, 469);
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{5, 5}}));
    EXPECT_TRUE(programState.leftButtonDown);
    programState.drawMode = MODE_AIRBRUSH;
    motion(100, 279);
    // One point from the press, then one airbrush dab: 149 cells lie within distance 7 of its
    // centre.
    EXPECT_EQ(plots.size(), 1u + 149u);
    mouse(GLUT_LEFT_BUTTON, GLUT_UP, 100, 279);
    EXPECT_FALSE(programState.leftButtonDown);
    // After the release the same kind of motion must add nothing, so the count stays at 150.
    motion(200, 279);
    EXPECT_EQ(plots.size(), 1u + 149u);
}

TEST_F(CanvasTest, OtherButtonsAndUnarmedDragsDoNothing) {
    // Airbrush mode is the one in which a drag would plot, so an empty log means the events were
    // ignored.
    programState.drawMode = MODE_AIRBRUSH;
    for (int button : {GLUT_MIDDLE_BUTTON, GLUT_RIGHT_BUTTON})
        for (int state : {GLUT_DOWN, GLUT_UP}) mouse(button, state, 100, 100);
    motion(100, 100);  // the press happened outside the window: no button down here
    EXPECT_TRUE(plots.empty());
    EXPECT_FALSE(programState.leftButtonDown);
}

TEST_F(CanvasTest, ReshapeReportsClearsAndRecomputesTheGrid) {
    fillRectangle(0, 0, 10, 10);
    programState.drawMode = MODE_LINE;
    // Leaves a line half drawn, with its first end waiting, so that the reshape has an anchor to
    // drop.
    handleClick(1, 1);
    EXPECT_EQ(captureStdout([] { reshape(701, 333); }), "Screen resized to 701 333\n");
    EXPECT_EQ(programState.windowWidth, 701);
    EXPECT_EQ(programState.windowHeight, 333);
    // Whole cells only: 701 / 2 = 350 and 333 / 2 = 166, while the frame buffer keeps the full 701
    // pixels.
    EXPECT_EQ(programState.gridCols, 350);
    EXPECT_EQ(programState.gridRows, 166);
    EXPECT_EQ(memoryFrameBuffer.width, 701);
    EXPECT_FALSE(programState.anchorPending);
    EXPECT_TRUE(paintedPixels().empty());
}

TEST_F(CanvasTest, DisplayClearsAndDropsTheAnchor) {
    fillRectangle(0, 0, 10, 10);
    programState.drawMode = MODE_LINE;
    handleClick(1, 1);
    EXPECT_EQ(captureStdout(display), "");
    EXPECT_FALSE(programState.anchorPending);
    EXPECT_TRUE(paintedPixels().empty());
}

// Times a horizontal line of length cells with the delay on. The b key toggles between sizes 2 and
// 8, so pixelSize must be one of these.
double secondsToDraw(int pixelSize, int length) {
    if (pixelSize != programState.pixelSize) captureStdout([] { keyboard('b', 0, 0); });
    programState.delayEnabled = true;
    const auto start = std::chrono::steady_clock::now();
    drawLine(0, 0, length - 1, 0);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(CanvasTest, DelayHoldsEachSmallPixelFiveMilliseconds) {
    // 100 plots of 5 ms make 0.5 s. Only a lower bound is checked, as a busy machine can take
    // longer.
    EXPECT_GE(secondsToDraw(2, 100), 0.5);
    EXPECT_EQ(plots.size(), 100u);
}

TEST_F(CanvasTest, DelayHoldsEachBigPixelFiftyMilliseconds) {
    // 20 plots of 50 ms make 1 s, and 20 cells fit in the 80 columns of the big grid.
    EXPECT_GE(secondsToDraw(8, 20), 1.0);
}

}  // namespace
