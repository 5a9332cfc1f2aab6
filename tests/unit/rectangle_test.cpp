/*
 * Checks fillRectangle by the ordered log of its plots as well as by which cells it covers.
 * Opposite corners may come in any order and must still give the same sequence, both edges
 * included, and a rectangle larger than the grid must be cut down to it.
 */
#include "canvas_fixture.h"
#include "tools/tools.h"

namespace {

struct RectangleCase {
    const char* name;
    Point a, b;
};

// The four ways to give the rectangle with corners (2, 3) and (5, 7).
const RectangleCase RECTANGLE_CASES[] = {
    {"LowerLeftFirst", {2, 3}, {5, 7}},
    {"UpperRightFirst", {5, 7}, {2, 3}},
    {"UpperLeftFirst", {2, 7}, {5, 3}},
    {"LowerRightFirst", {5, 3}, {2, 7}},
};

class RectangleTest : public CanvasTest, public testing::WithParamInterface<RectangleCase> {};

TEST_P(RectangleTest, FillsRowsBottomUpEachLeftToRight) {
    fillRectangle(GetParam().a.x, GetParam().a.y, GetParam().b.x, GetParam().b.y);
    std::vector<Point> expected;
    for (int y = 3; y <= 7; ++y)
        for (int x = 2; x <= 5; ++x) expected.push_back({x, y});
    EXPECT_EQ(plottedPoints(), expected);
}

INSTANTIATE_TEST_SUITE_P(Corners, RectangleTest, testing::ValuesIn(RECTANGLE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CanvasTest, DegenerateRectanglesArePointsAndLines) {
    fillRectangle(4, 4, 4, 4);
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{4, 4}}));
    // Emptied so that the next comparison sees the second rectangle's plots alone.
    plots.clear();
    fillRectangle(6, 1, 6, 3);
    EXPECT_EQ(plottedPoints(), (std::vector<Point>{{6, 1}, {6, 2}, {6, 3}}));
}

TEST_F(CanvasTest, HugeRectangleFillsExactlyTheVisibleGrid) {
    fillRectangle(-30000, -30000, 30000, 30000);
    // The exact count shows that cells off the grid are not even plotted: a 640x480 window with
    // pixels of size 2 has 320 columns and 240 rows.
    ASSERT_EQ(plots.size(), 320u * 240u);
    EXPECT_EQ(plottedPoints().front(), (Point{0, 0}));
    EXPECT_EQ(plottedPoints()[320], (Point{0, 1}));  // row by row
    EXPECT_EQ(plottedPoints().back(), (Point{319, 239}));
}

TEST_F(CanvasTest, RectangleBesideTheWindowPlotsNothing) {
    // Each rectangle misses by one cell: column -1 ends left of column 0, and row 240 starts above
    // the last row, 239.
    fillRectangle(INT32_MIN, 0, -1, INT32_MAX);
    fillRectangle(0, 240, 2000000000, 2000000000);
    EXPECT_TRUE(plots.empty());
}

}  // namespace
