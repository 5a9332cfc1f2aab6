// The DDA line against walks worked by hand: from the first point given,
// steps = max(|dx|, |dy|), x and y advanced by dx/steps and dy/steps, each
// pixel (⌊x + ½⌋, ⌊y + ½⌋), so that a half rounds up.
#include <random>
#include <string>
#include <vector>

#include "canvas/plot_reason.h"
#include "canvas_fixture.h"
#include "tools/reasons/said.h"
#include "tools/tools.h"

namespace {

struct DdaCase {
    const char* name;
    Point from, to;
    std::vector<Point> expected;  // in plotting order
};

const DdaCase DDA_CASES[] = {
    {"SinglePoint", {7, 7}, {7, 7}, {{7, 7}}},
    // The eight octants around (10, 10), each walked from (10, 10); an
    // increment of ±½ meets a half at every other step, and rounds it up.
    {"Octant1", {10, 10}, {14, 12}, {{10, 10}, {11, 11}, {12, 11}, {13, 12}, {14, 12}}},  // y 10.5 → 11
    {"Octant2", {10, 10}, {12, 14}, {{10, 10}, {11, 11}, {11, 12}, {12, 13}, {12, 14}}},  // x 10.5 → 11
    {"Octant3", {10, 10}, {8, 14}, {{10, 10}, {10, 11}, {9, 12}, {9, 13}, {8, 14}}},      // x 9.5 → 10
    {"Octant4", {10, 10}, {6, 12}, {{10, 10}, {9, 11}, {8, 11}, {7, 12}, {6, 12}}},       // y 10.5 → 11
    {"Octant5", {10, 10}, {6, 8}, {{10, 10}, {9, 10}, {8, 9}, {7, 9}, {6, 8}}},           // y 9.5 → 10
    {"Octant6", {10, 10}, {8, 6}, {{10, 10}, {10, 9}, {9, 8}, {9, 7}, {8, 6}}},           // x 9.5 → 10
    {"Octant7", {10, 10}, {12, 6}, {{10, 10}, {11, 9}, {11, 8}, {12, 7}, {12, 6}}},       // x 10.5 → 11
    {"Octant8", {10, 10}, {14, 8}, {{10, 10}, {11, 10}, {12, 9}, {13, 9}, {14, 8}}},      // y 9.5 → 10
    // Thirds: y = 10, 10⅓, 10⅔, 11.
    {"Thirds", {10, 10}, {13, 11}, {{10, 10}, {11, 10}, {12, 11}, {13, 11}}},
    // A half below zero rounds up too: y = 1, ½, 0, −½ (to 0), −1 (not shown).
    {"NegativeHalf", {0, 1}, {4, -1}, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
    // The first point given is where the walk starts, whichever way it goes.
    {"HorizontalLeftward", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}, {1, 2}}},
    {"VerticalDownward", {3, 5}, {3, 1}, {{3, 5}, {3, 4}, {3, 3}, {3, 2}, {3, 1}}},
    {"Diagonal", {4, 4}, {0, 0}, {{4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}}},
    // Ends beyond the window: its pixels there are not plotted, the others
    // keep their order.
    {"EntersAtTheLeftEdge", {-2, 0}, {2, 4}, {{0, 2}, {1, 3}, {2, 4}}},
    {"LeavesAtTheTopRight", {318, 238}, {322, 240}, {{318, 238}, {319, 239}}},
    {"BothEndsOutside", {-1, 3}, {3, -1}, {{0, 2}, {1, 1}, {2, 0}}},
};

class DdaTest : public CanvasTest, public testing::WithParamInterface<DdaCase> {};

TEST_P(DdaTest, PlotsExactPixelsFromTheFirstPoint) {
    const DdaCase& c = GetParam();
    programState.currentColor = GREEN;
    drawDdaLine(c.from.x, c.from.y, c.to.x, c.to.y);
    EXPECT_EQ(plottedPoints(), c.expected);
    for (const Plot& p : plots) EXPECT_EQ(p.color, GREEN);
}

INSTANTIATE_TEST_SUITE_P(Lines, DdaTest, testing::ValuesIn(DDA_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> heard;
void listen(const std::string& words) { heard.push_back(words); }

class DdaReasonTest : public CanvasTest {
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
};

TEST_F(DdaReasonTest, SaysXAndYBeforeRoundingAndTheIncrements) {
    const std::string TO13 = " from=10,10 to=13,11", TO4 = " from=0,1 to=4,-1";
    drawDdaLine(10, 10, 13, 11);
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "tool=dda i=0 steps=3 x=10 y=10 x_inc=1 y_inc=1/3" + TO13,
                         "tool=dda i=1 steps=3 x=11 y=31/3 x_inc=1 y_inc=1/3" + TO13,
                         "tool=dda i=2 steps=3 x=12 y=32/3 x_inc=1 y_inc=1/3" + TO13,
                         "tool=dda i=3 steps=3 x=13 y=11 x_inc=1 y_inc=1/3" + TO13,
                     }));
    heard.clear();
    drawDdaLine(0, 1, 4, -1);  // halves, below zero too; the last pixel is not shown
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "tool=dda i=0 steps=4 x=0 y=1 x_inc=1 y_inc=-0.5" + TO4,
                         "tool=dda i=1 steps=4 x=1 y=0.5 x_inc=1 y_inc=-0.5" + TO4,
                         "tool=dda i=2 steps=4 x=2 y=0 x_inc=1 y_inc=-0.5" + TO4,
                         "tool=dda i=3 steps=4 x=3 y=-0.5 x_inc=1 y_inc=-0.5" + TO4,
                     }));
    heard.clear();
    drawDdaLine(20, 20, 12, 23);  // eighths end, and are written as decimals
    EXPECT_EQ(heard[1], "tool=dda i=1 steps=8 x=19 y=20.375 x_inc=-1 y_inc=0.375 from=20,20 to=12,23");
    EXPECT_EQ(heard[7], "tool=dda i=7 steps=8 x=13 y=22.625 x_inc=-1 y_inc=0.375 from=20,20 to=12,23");
    heard.clear();
    drawDdaLine(7, 7, 7, 7);
    EXPECT_EQ(heard, (std::vector<std::string>{"tool=dda i=0 steps=0 x=7 y=7 x_inc=0 y_inc=0 from=7,7 to=7,7"}));
}

// The walk as handouts keep it in whole numbers: each coordinate an integer
// part q and a remainder r of 1/steps (0 ≤ r < steps), the pixel q, or q + 1
// once r reaches half a step.
std::vector<Point> referenceDda(long long x1, long long y1, long long x2, long long y2) {
    const long long dx = x2 - x1, dy = y2 - y1;
    const long long steps = std::max(std::max(dx, -dx), std::max(dy, -dy));
    std::vector<Point> out;
    long long qx = x1, rx = 0, qy = y1, ry = 0;
    auto advance = [steps](long long& q, long long& r, long long d) {
        r += d;
        if (r >= steps) r -= steps, ++q;
        if (r < 0) r += steps, --q;
    };
    for (long long i = 0; i <= steps; ++i) {
        const long long x = qx + (2 * rx >= steps && steps > 0 ? 1 : 0);
        const long long y = qy + (2 * ry >= steps && steps > 0 ? 1 : 0);
        if (x >= 0 && y >= 0 && x < 320 && y < 240) out.push_back({int(x), int(y)});
        advance(qx, rx, dx);
        advance(qy, ry, dy);
    }
    return out;
}

TEST_F(CanvasTest, DdaLinesCrossingTheWindowMatchTheUnclippedWalk) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> coordinate(-3000, 3000);
    for (int n = 0; n < 2000; ++n) {
        const int x1 = coordinate(random), y1 = coordinate(random);
        const int x2 = coordinate(random), y2 = coordinate(random);
        plots.clear();
        drawDdaLine(x1, y1, x2, y2);
        ASSERT_EQ(plottedPoints(), referenceDda(x1, y1, x2, y2))
            << "(" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
    }
}

TEST_F(CanvasTest, DdaLineWithHugeEndpointsDrawsItsVisiblePart) {
    // y = x / 2 through the origin, 4·10⁹ steps: y = 0, ½ (up to 1), 1, ...
    drawDdaLine(-2000000000, -1000000000, 2000000000, 1000000000);
    ASSERT_EQ(plots.size(), 320u);
    for (size_t i = 0; i < plots.size(); ++i) {
        EXPECT_EQ(plots[i].x, int(i));
        EXPECT_EQ(plots[i].y, int((i + 1) / 2));
    }
    // The same line walked the other way: from x = 319 down, the same pixels.
    plots.clear();
    drawDdaLine(2000000000, 1000000000, -2000000000, -1000000000);
    ASSERT_EQ(plots.size(), 320u);
    EXPECT_EQ(plots.front().x, 319);
    EXPECT_EQ(plots.front().y, 160);
}

TEST_F(CanvasTest, DdaLineFarOutsideTheWindowPlotsNothing) {
    drawDdaLine(0, 1000000, 2000000000, 0);
    drawDdaLine(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MIN);
    drawDdaLine(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MAX);
    EXPECT_TRUE(plots.empty());
}

}  // namespace

namespace {

TEST(DdaWords, TheReasonPanelAndTheSentenceSayXAndYBeforeRounding) {
    const std::string words = "tool=dda i=3 steps=4 x=3 y=-0.5 x_inc=1 y_inc=-0.5 from=0,1 to=4,-1";
    std::vector<std::string> said;
    for (const ReasonEntry& e : reasonEntries(words)) said.push_back(e.term + ": " + e.value);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Step: 3 of 4, from the first point given",
                        "Steps: max(|dx|, |dy|) = 4",
                        "x before rounding: 3, to the nearest: \u230ax + \u00bd\u230b",
                        "y before rounding: \u22120.5, to the nearest: \u230ay + \u00bd\u230b",
                        "x increment: dx/steps = 1",
                        "y increment: dy/steps = \u22120.5",
                        "Line: from (0, 1) to (4, -1)",
                    }));
    EXPECT_EQ(reasonSentence(words), "Step 3 of 4 from the first point given: x = 3 and y = \u22120.5 before "
                                     "rounding, each to the nearest whole number (\u230av + \u00bd\u230b, so a half "
                                     "rounds up).");
}

}  // namespace
