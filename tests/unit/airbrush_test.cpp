/*
 * Checks airbrush through the stored colours and the recorded plots. A black brush over white
 * leaves a pixel at distance d from the centre d/7 of its value, so the disc fades out at distance
 * 7. The edge cases count the plots that remain when the grid cuts the disc.
 */
#include "canvas_fixture.h"
#include "tools/tools.h"

namespace {

Rgb8 grey(std::uint8_t level) { return {level, level, level}; }

// The stored 8-bit value of a grid pixel on the 640x480 window at size 2.
Rgb8 stored(int x, int y) { return screenPixel(2 * x + 1, 2 * y + 1); }

class AirbrushTest : public CanvasTest {};

TEST_F(AirbrushTest, BlackOverWhiteShadesByDistance) {
    airbrush(100, 100);
    EXPECT_EQ(getPixel(100, 100), BLACK);
    EXPECT_EQ(stored(105, 100), grey(182));  // 5/7 of white
    EXPECT_EQ(stored(100, 95), grey(182));
    EXPECT_EQ(stored(101, 100), grey(36));   // 1/7
    EXPECT_EQ(stored(103, 104), grey(182));  // distance 5 again
    EXPECT_EQ(getPixel(107, 100), WHITE);
    EXPECT_EQ(getPixel(108, 100), WHITE);
}

TEST_F(AirbrushTest, SecondPassDeepensTheColour) {
    airbrush(100, 100);
    airbrush(100, 100);
    // The second pass starts from what the first one stored: 182 · 5/7 = 130.
    EXPECT_EQ(stored(105, 100), grey(130));  // (5/7)^2 of white
    EXPECT_EQ(getPixel(100, 100), BLACK);
}

TEST_F(AirbrushTest, PlotsTheWholeDiscColumnByColumnBottomUp) {
    programState.currentColor = WHITE;  // no visible change, but every pixel is plotted
    airbrush(100, 100);
    // The grid points within distance 7 of the centre, rim included.
    ASSERT_EQ(plots.size(), 149u);
    EXPECT_EQ(plottedPoints().front(), (Point{93, 100}));
    // Column 94 is 6 from the centre and reaches 3 down: 36 + 9 ≤ 49, but 36 + 16 > 49.
    EXPECT_EQ(plottedPoints()[1], (Point{94, 97}));
    EXPECT_EQ(plottedPoints().back(), (Point{107, 100}));
    for (const Plot& p : plots) EXPECT_EQ(p.color, WHITE);
    EXPECT_TRUE(paintedPixels().empty());
}

struct EdgeCase {
    const char* name;
    Point centre;
    // On an edge, half the disc and its 15-pixel axis remain: (149 + 15) / 2 = 82.
    size_t plotCount;
};

// Discs cut off at the grid: only the pixels inside it are read and plotted.
const EdgeCase EDGE_CASES[] = {
    {"LeftEdge", {0, 100}, 82},     {"BottomEdge", {100, 0}, 82},     {"RightEdge", {319, 100}, 82},
    {"TopEdge", {100, 239}, 82},    {"Corner", {0, 0}, 45},           {"JustBeyondRight", {322, 100}, 41},
    {"SevenBeyond", {326, 100}, 1}, {"EightBeyond", {327, 100}, 0},   {"FarBelow", {100, -2000000000}, 0},
};

class AirbrushEdgeTest : public CanvasTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(AirbrushEdgeTest, StaysInsideTheGrid) {
    airbrush(GetParam().centre.x, GetParam().centre.y);
    EXPECT_EQ(plots.size(), GetParam().plotCount);
    for (const Plot& p : plots) {
        EXPECT_TRUE(p.x >= 0 && p.x < 320 && p.y >= 0 && p.y < 240) << Point{p.x, p.y};
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, AirbrushEdgeTest, testing::ValuesIn(EDGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Pixel (319, 100) is still plotted, but at distance 7 it keeps 7/7 of its colour.
TEST_F(AirbrushTest, CentreSevenBeyondTheGridChangesNoPixel) {
    airbrush(326, 100);
    EXPECT_TRUE(paintedPixels().empty());
}

}  // namespace
