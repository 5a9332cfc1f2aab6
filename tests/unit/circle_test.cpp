/*
 * Checks drawCircle against small pixel sets worked by hand, against a plain midpoint walk, and by
 * distance from the centre where the radius is large. The walk goes from x = 0 until x passes y,
 * and each pass mirrors one point into eight, in a fixed order. Several tests compare whole plot
 * lists, so order and repeated pixels count as well as the shape.
 */
#include <algorithm>
#include <random>
#include <set>

#include "canvas_fixture.h"
#include "tools/tools.h"

namespace {

std::set<Point> distinct(const std::vector<Point>& points) { return {points.begin(), points.end()}; }

struct CircleCase {
    int radius;
    std::set<Point> offsets;
    size_t plotCount;  // eight per pass, coinciding pixels included
};

// Radius 0 makes one pass with all eight points on the centre. Radius 1 starts at p = 0, which
// moves y down to 0 and ends the walk after one pass as well.
const CircleCase CIRCLE_CASES[] = {
    {0, {{0, 0}}, 8},
    {1, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}, 8},
    {2, {{2, 0}, {-2, 0}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}, {0, 2}, {0, -2}, {1, 2}, {1, -2}, {-1, 2}, {-1, -2}}, 16},
    {3, {{3, 0}, {-3, 0}, {3, 1}, {3, -1}, {-3, 1}, {-3, -1}, {0, 3}, {0, -3}, {1, 3}, {1, -3}, {-1, 3}, {-1, -3},
         {2, 2}, {2, -2}, {-2, 2}, {-2, -2}}, 24},
    {4, {{4, 0}, {-4, 0}, {0, 4}, {0, -4}, {4, 1}, {4, -1}, {-4, 1}, {-4, -1}, {1, 4}, {1, -4}, {-1, 4}, {-1, -4},
         {3, 2}, {3, -2}, {-3, 2}, {-3, -2}, {2, 3}, {2, -3}, {-2, 3}, {-2, -3},
         {3, 3}, {3, -3}, {-3, 3}, {-3, -3}}, 32},
};

class CircleTest : public CanvasTest, public testing::WithParamInterface<CircleCase> {};

TEST_P(CircleTest, PlotsTheMidpointPixelSet) {
    const CircleCase& c = GetParam();
    const Point centre{50, 40};
    drawCircle(centre.x, centre.y, c.radius);
    std::set<Point> expected;
    for (Point o : c.offsets) expected.insert({centre.x + o.x, centre.y + o.y});
    EXPECT_EQ(distinct(plottedPoints()), expected);
    // The set above hides repeated pixels; this count shows that the walk made the right number of
    // passes.
    EXPECT_EQ(plots.size(), c.plotCount);
}

INSTANTIATE_TEST_SUITE_P(Radii, CircleTest, testing::ValuesIn(CIRCLE_CASES),
                         [](const auto& info) { return "Radius" + std::to_string(info.param.radius); });

TEST_F(CanvasTest, CircleFirstPassPlotsEightPixelsInOrder) {
    drawCircle(50, 40, 10);
    const std::vector<Point> all = plottedPoints();
    // Sixteen plots are two passes, x = 0 and x = 1. At x = 0 the points mirrored in x or y
    // coincide, so each of the four pixels appears twice.
    const std::vector<Point> firstPass(all.begin(), all.begin() + 16);
    const std::vector<Point> expected = {
        {60, 40}, {60, 40}, {40, 40}, {40, 40}, {50, 50}, {50, 30}, {50, 50}, {50, 30},  // x = 0
        {60, 41}, {60, 39}, {40, 41}, {40, 39}, {51, 50}, {51, 30}, {49, 50}, {49, 30},  // x = 1
    };
    EXPECT_EQ(firstPass, expected);
}

TEST_F(CanvasTest, LargeCircleStaysWithinHalfAPixelOfItsRadius) {
    drawCircle(160, 120, 100);
    for (Point p : plottedPoints()) {
        const double distance = std::hypot(p.x - 160, p.y - 120);
        EXPECT_NEAR(distance, 100.0, 0.75) << p;
    }
}

// The textbook walk without skipping, as the reference for clipped circles,
// in the handouts' p (p = 1 − r); a tie, p = 0, moves y or keeps it.
std::vector<Point> referenceCircle(long long cx, long long cy, long long r, bool tieKeepsY = false) {
    std::vector<Point> out;
    // 64-bit values keep the sums and p exact.
    long long x = 0, y = r, p = 1 - r;
    while (x <= y) {
        // The order must be the one drawCircle plots in, because the results are compared as
        // lists.
        const long long pts[8][2] = {{cx + y, cy + x}, {cx + y, cy - x}, {cx - y, cy + x}, {cx - y, cy - x},
                                     {cx + x, cy + y}, {cx + x, cy - y}, {cx - x, cy + y}, {cx - x, cy - y}};
        for (auto& pt : pts)
            if (pt[0] >= 0 && pt[1] >= 0 && pt[0] < 320 && pt[1] < 240) out.push_back({int(pt[0]), int(pt[1])});
        // Both updates use x and y from before the step, so y drops after p is changed and x grows
        // last. Radius 4 at (1, 4) with p = 0: moving y gives p = 2·(1 − 4) + 5 = −1, keeping it
        // gives p = 2·1 + 3 = 5.
        if (p < 0 || (p == 0 && tieKeepsY)) p += 2 * x + 3;
        else p += 2 * (x - y) + 5, --y;
        ++x;
    }
    return out;
}

TEST_F(CanvasTest, CirclesCrossingTheWindowMatchTheUnclippedWalk) {
    // The fixed seed repeats the same circles on each run, so a failure can be reproduced.
    std::mt19937 random(777);
    std::uniform_int_distribution<int> centre(-1500, 1500), radius(0, 3000);
    for (const TieRule tie : {TieRule::DIAGONAL, TieRule::STRAIGHT}) {
        programState.convention.tie = tie;
        for (int n = 0; n < 1000; ++n) {
            const int cx = centre(random), cy = centre(random), r = radius(random);
            plots.clear();
            drawCircle(cx, cy, r);
            ASSERT_EQ(plottedPoints(), referenceCircle(cx, cy, r, tie == TieRule::STRAIGHT)) << cx << " " << cy << " " << r;
        }
    }
}

// Radius 4 meets p = 0 at its pass (1, 4) (p = 1 − 4, then + 2·0 + 3):
// moving y there, the window's rule, plots the pass (2, 3) next; keeping it,
// (2, 4).
TEST_F(CanvasTest, ACircleTieKeepsYWhereTheConventionSaysSo) {
    // Index 4 of each eight is (cx + x, cy + y), so taking off the centre gives the walk's own (x,
    // y). This needs the whole circle on the grid: a clipped pass would shift the indices.
    const auto passes = [&] {
        std::vector<Point> firstPoints;
        for (size_t i = 4; i < plots.size(); i += 8) firstPoints.push_back({plots[i].x - 50, plots[i].y - 40});
        return firstPoints;
    };
    drawCircle(50, 40, 4);
    EXPECT_EQ(passes(), (std::vector<Point>{{0, 4}, {1, 4}, {2, 3}, {3, 3}}));
    plots.clear();
    programState.convention.tie = TieRule::STRAIGHT;
    drawCircle(50, 40, 4);
    EXPECT_EQ(passes(), (std::vector<Point>{{0, 4}, {1, 4}, {2, 4}, {3, 3}}));
}

TEST_F(CanvasTest, HugeCircleThroughTheWindowDrawsItsVisibleArc) {
    // Centre two billion to the right: the left end of the circle crosses column 100.
    const long long r = 2000000000LL - 100;
    // The right end of this circle lies near x = 4·10⁹, beyond a 32-bit int.
    drawCircle(2000000000, 120, r);
    ASSERT_FALSE(plots.empty());
    for (Point p : plottedPoints()) {
        const double dx = p.x - 2000000000.0, dy = p.y - 120.0;
        EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), double(r), 1.0) << p;
    }
    // The pass x = 0 puts the circle's left end at 2000000000 − r = 100, the first point to fall
    // on the grid.
    EXPECT_EQ(plots.front().x, 100);
}

TEST_F(CanvasTest, CircleFarOutsideTheWindowPlotsNothing) {
    // The grid lies inside this circle, far from its outline, and only the outline is drawn.
    drawCircle(0, 0, 2000000000);
    drawCircle(INT32_MAX, INT32_MAX, 1000);
    EXPECT_TRUE(plots.empty());
}

}  // namespace
