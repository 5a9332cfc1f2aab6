/*
 * Draws lines and compares the plotted pixels, order included, with what the walk should give.
 * Short lines are checked against tables, first in the window's own convention and then with the
 * tie rule and the starting end varied through programState.convention. Random long lines are
 * checked against referenceLine, which takes every step and drops the points outside the window.
 * Lines too long to walk step by step are checked by formula or by plotting nothing.
 */
#include <random>

#include "canvas_fixture.h"
#include "tools/tools.h"

namespace {

struct LineCase {
    // Becomes the test's name, so it must be unique in its table and hold only letters, digits and
    // underscores.
    const char* name;
    Point from, to;
    std::vector<Point> expected;  // in plotting order
};

// ShallowUp by hand: dx = 4, dy = 2, so d starts at 2 * 2 - 4 = 0. The tie steps diagonally to (1,
// 1) and leaves d = -4, the next step is straight to (2, 1) and brings d back to 0, and the pair
// repeats.
const LineCase LINE_CASES[] = {
    {"SinglePoint", {7, 7}, {7, 7}, {{7, 7}}},
    {"ShallowUp", {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    {"SteepUp", {0, 0}, {2, 4}, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
    {"ShallowUpReversed", {4, 2}, {0, 0}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    {"Diagonal", {0, 0}, {3, 3}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
    {"StraightBeforeTie", {0, 0}, {5, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}},
    // The eight octants around (10, 10); lines to the left are walked from their left end.
    {"Octant1", {10, 10}, {14, 12}, {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},
    {"Octant2", {10, 10}, {12, 14}, {{10, 10}, {11, 11}, {11, 12}, {12, 13}, {12, 14}}},
    {"Octant3", {10, 10}, {8, 14}, {{8, 14}, {9, 13}, {9, 12}, {10, 11}, {10, 10}}},
    {"Octant4", {10, 10}, {6, 12}, {{6, 12}, {7, 11}, {8, 11}, {9, 10}, {10, 10}}},
    {"Octant5", {10, 10}, {6, 8}, {{6, 8}, {7, 9}, {8, 9}, {9, 10}, {10, 10}}},
    {"Octant6", {10, 10}, {8, 6}, {{8, 6}, {9, 7}, {9, 8}, {10, 9}, {10, 10}}},
    {"Octant7", {10, 10}, {12, 6}, {{10, 10}, {11, 9}, {11, 8}, {12, 7}, {12, 6}}},
    {"Octant8", {10, 10}, {14, 8}, {{10, 10}, {11, 9}, {12, 9}, {13, 8}, {14, 8}}},
    {"HorizontalLeftward", {5, 2}, {1, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
    {"VerticalDownward", {3, 5}, {3, 1}, {{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}}},
    {"VerticalUpward", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}, {3, 4}}},
    // Pixels beyond the window are not drawn; the visible ones keep their order.
    {"LeavesLeftEdge", {-2, 0}, {2, 4}, {{0, 2}, {1, 3}, {2, 4}}},
    {"LeavesTopRight", {318, 238}, {322, 240}, {{318, 238}, {319, 239}}},
};

class LineTest : public CanvasTest, public testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, PlotsExactPixelsInWalkingOrder) {
    const LineCase& c = GetParam();
    programState.currentColor = RED;
    drawLine(c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_EQ(plottedPoints(), c.expected);
    for (const Plot& p : plots) EXPECT_EQ(p.color, RED);
}

INSTANTIATE_TEST_SUITE_P(Lines, LineTest, testing::ValuesIn(LINE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// Where course books differ: the step a tie takes, the end walked from.
// The window's own convention is the first; the table is read by hand.
struct ConventionCase {
    const char* name;
    Convention convention;
    Point from, to;
    std::vector<Point> expected;
};

const ConventionCase CONVENTION_CASES[] = {
    // d = 0 before steps 1 and 3 of L 0 0 4 2.
    {"TiesDiagonal", {TieRule::DIAGONAL, LineStart::LEFT}, {0, 0}, {4, 2}, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    {"TiesStraight", {TieRule::STRAIGHT, LineStart::LEFT}, {0, 0}, {4, 2}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
    {"TiesStraightSteep", {TieRule::STRAIGHT, LineStart::LEFT}, {0, 0}, {2, 4}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}}},
    // From the point given first, leftwards: the ties fall the other way.
    {"FromTheFirstPoint", {TieRule::DIAGONAL, LineStart::FIRST}, {4, 2}, {0, 0}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    {"FromTheFirstPointTiesStraight", {TieRule::STRAIGHT, LineStart::FIRST}, {4, 2}, {0, 0},
     {{4, 2}, {3, 2}, {2, 1}, {1, 1}, {0, 0}}},
    {"FromTheFirstPointRightwards", {TieRule::DIAGONAL, LineStart::FIRST}, {0, 0}, {4, 2},
     {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
    {"SteepFromTheFirstPointDownLeft", {TieRule::DIAGONAL, LineStart::FIRST}, {2, 4}, {0, 0},
     {{2, 4}, {1, 3}, {1, 2}, {0, 1}, {0, 0}}},
    {"FromTheSecondPoint", {TieRule::DIAGONAL, LineStart::LAST}, {0, 0}, {4, 2}, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
    {"VerticalFromTheSecondPoint", {TieRule::DIAGONAL, LineStart::LAST}, {3, 1}, {3, 3}, {{3, 3}, {3, 2}, {3, 1}}},
};

class ConventionTest : public CanvasTest, public testing::WithParamInterface<ConventionCase> {};

TEST_P(ConventionTest, ChoosesTheStepAndTheEndItIsTold) {
    const ConventionCase& c = GetParam();
    // Must be set before drawLine is called.
    programState.convention = c.convention;
    drawLine(c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_EQ(plottedPoints(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Conventions, ConventionTest, testing::ValuesIn(CONVENTION_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The textbook walk without any clipping, as the reference for long lines:
// from the left end or the point given first (or second), ties diagonal or
// straight.
std::vector<Point> referenceLine(long long x0, long long y0, long long x1, long long y1, Convention c = {}) {
    // LAST swaps whatever the direction, FIRST never does. LEFT swaps only when x0 is strictly
    // greater, so a vertical line is walked from the point given first, as VerticalDownward
    // expects.
    const bool swap = c.start == LineStart::LAST || (c.start == LineStart::LEFT && x0 > x1);
    if (swap) std::swap(x0, x1), std::swap(y0, y1);
    // Lengths are kept positive and the direction goes into sx and sy, so the two loops below
    // serve all eight octants.
    long long dx = x1 - x0, dy = y1 - y0, sx = 1, sy = 1;
    if (dx < 0) dx = -dx, sx = -1;
    if (dy < 0) dy = -dy, sy = -1;
    const bool straightAtTie = c.tie == TieRule::STRAIGHT;
    std::vector<Point> out;
    // Only the output is limited to the window. The walk goes on outside it, so d is exact when
    // the line comes back in.
    auto plot = [&](long long x, long long y) {
        if (x >= 0 && y >= 0 && x < 320 && y < 240) out.push_back({int(x), int(y)});
    };
    long long x = x0, y = y0;
    plot(x, y);
    // An exact diagonal is walked along x. For a single point both lengths are 0, no loop runs and
    // the plot above is the whole line.
    if (dx >= dy) {
        // The sign of d chooses between a straight and a diagonal step. For 0 0 5 2 it runs -1, 3,
        // -3, 1, -5, which gives y = 0, 0, 1, 1, 2, 2.
        long long d = 2 * dy - dx;
        for (long long i = 0; i < dx; ++i) {
            if (d < 0 || (d == 0 && straightAtTie)) d += 2 * dy;
            else y += sy, d += 2 * dy - 2 * dx;
            x += sx;
            plot(x, y);
        }
    } else {
        // The same walk with the axes exchanged. For 0 0 2 4 with straight ties d runs 0, 4, 0, 4,
        // so x goes 0, 0, 1, 1, 2.
        long long d = 2 * dx - dy;
        for (long long i = 0; i < dy; ++i) {
            if (d < 0 || (d == 0 && straightAtTie)) d += 2 * dx;
            else x += sx, d += 2 * dx - 2 * dy;
            y += sy;
            plot(x, y);
        }
    }
    return out;
}

TEST_F(CanvasTest, LinesCrossingTheWindowMatchTheUnclippedWalk) {
    // The fixed seed makes a failure repeatable. The generator is not seeded again for each
    // convention, so each one gets lines of its own.
    std::mt19937 random(12345);
    // Far wider than the 320 x 240 grid, so ends mostly lie outside; a line that misses the window
    // must give an empty list on both sides.
    std::uniform_int_distribution<int> coordinate(-3000, 3000);
    for (const Convention c : {Convention{}, Convention{TieRule::STRAIGHT, LineStart::LEFT},
                               Convention{TieRule::DIAGONAL, LineStart::FIRST}, Convention{TieRule::STRAIGHT, LineStart::LAST}}) {
        programState.convention = c;
        for (int n = 0; n < 2000; ++n) {
            const int x0 = coordinate(random), y0 = coordinate(random);
            const int x1 = coordinate(random), y1 = coordinate(random);
            // plots grows with each drawing, so the line before has to be cleared away.
            plots.clear();
            drawLine(x0, y0, x1, y1);
            ASSERT_EQ(plottedPoints(), referenceLine(x0, y0, x1, y1, c))
                << "(" << x0 << ", " << y0 << ") to (" << x1 << ", " << y1 << ")";
        }
    }
}

TEST_F(CanvasTest, LineWithHugeEndpointsDrawsItsVisiblePart) {
    // y = x / 2 from the origin: through the window and far beyond 32-bit sums.
    drawLine(-2000000000, -1000000000, 2000000000, 1000000000);
    // Stops the test here on a wrong count, since front() on an empty vector is undefined.
    ASSERT_EQ(plots.size(), 320u);
    EXPECT_EQ(plots.front().x, 0);
    EXPECT_EQ(plots.front().y, 0);
    // A step-by-step reference would need 4000000000 steps, so the pixels are checked by formula.
    // Even x lie exactly on the line and odd x are ties: x = 0, 1, 2, 3 gives y = 0, 1, 1, 2.
    for (size_t i = 0; i < plots.size(); ++i) {
        EXPECT_EQ(plots[i].x, int(i));
        // Ties step diagonally: floor((x + 1) / 2) on this slope.
        EXPECT_EQ(plots[i].y, int((i + 1) / 2));
    }
}

TEST_F(CanvasTest, LineFarOutsideTheWindowPlotsNothing) {
    // The box around this line contains the whole window, yet at x = 319 the line is still close
    // to y = 1000000, so comparing the ends with the window's edges is not enough to reject it.
    drawLine(0, 1000000, 2000000000, 0);
    // Here dx is 4294967295, more than a signed 32-bit integer holds.
    drawLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN);
    EXPECT_TRUE(plots.empty());
}

}  // namespace
