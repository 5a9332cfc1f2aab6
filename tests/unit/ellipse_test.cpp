// The midpoint ellipse against walks worked by hand from the textbook's
// rules: from (0, ry), region 1 while 2ry²x < 2rx²y (p₁ < 0: x only,
// otherwise x and down), region 2 down to y = 0 (p₂ > 0: down only,
// otherwise x and down), four points a step.
#include <random>
#include <set>
#include <string>
#include <vector>

#include "canvas/plot_reason.h"
#include "canvas_fixture.h"
#include "tools/reasons/said.h"
#include "tools/tools.h"

namespace {

using Wide = __int128;

// The four points of each step of a walk, in the tool's order, as far as
// the 320x240 grid of the fixture's window shows them.
std::vector<Point> fourWay(Point centre, const std::vector<Point>& walk) {
    std::vector<Point> out;
    for (Point s : walk) {
        const long long pts[4][2] = {{centre.x + s.x, centre.y + s.y},
                                     {centre.x - s.x, centre.y + s.y},
                                     {centre.x + s.x, centre.y - s.y},
                                     {centre.x - s.x, centre.y - s.y}};
        for (auto& p : pts)
            if (p[0] >= 0 && p[1] >= 0 && p[0] < 320 && p[1] < 240) out.push_back({int(p[0]), int(p[1])});
    }
    return out;
}

struct EllipseCase {
    const char* name;
    Point centre;
    int rx, ry;
    std::vector<Point> walk;        // the first quadrant's pixels, in walking order
    std::vector<std::string> p;     // the decision value tested for each, none for the first
};

const std::vector<Point> EIGHT_BY_SIX = {{0, 6}, {1, 6}, {2, 6}, {3, 6}, {4, 5}, {5, 5},
                                         {6, 4}, {7, 3}, {8, 2}, {8, 1}, {8, 0}};
const std::vector<std::string> EIGHT_BY_SIX_P = {"",    "-332", "-224", "-44", "208", "-108",
                                                 "288", "244",  "-23",  "361", "297"};

const EllipseCase ELLIPSE_CASES[] = {
    // rx = 8, ry = 6, flatter than wide: p₁ = 36 − 384 + 16 = −332, then
    // p₁ += 2ry²x + ry² (x only) or 2ry²x − 2rx²y + ry² (x and down):
    // −224, −44, 208, −108, 288, 244, reaching (7, 3) where 504 ≥ 384.
    // p₂ = 36·7.5² + 64·2² − 2304 = −23 → (8, 2); p₂ += 2ry²x − 2rx²y + rx²
    // = 361 → (8, 1); p₂ += rx² − 2rx²y = 297 → (8, 0).
    {"FlatterThanWide", {100, 100}, 8, 6, EIGHT_BY_SIX, EIGHT_BY_SIX_P},
    // rx = 3, ry = 5, tall: p₁ = 25 − 45 + 2.25 = −17.75 → (1, 5); +25+50 =
    // 57.25 → (2, 4), where 2ry²x = 100 ≥ 2rx²y = 72. p₂ = 25·2.5² + 9·3² −
    // 225 = 12.25 → (2, 3); 12.25 + 9 − 54 = −32.75 → (3, 2); −32.75 + 9 −
    // 36 + 150 = 90.25 → (3, 1); 90.25 + 9 − 18 = 81.25 → (3, 0).
    {"Tall", {100, 100}, 3, 5, {{0, 5}, {1, 5}, {2, 4}, {2, 3}, {3, 2}, {3, 1}, {3, 0}},
     {"", "-17.75", "57.25", "12.25", "-32.75", "90.25", "81.25"}},
    // rx = ry = 5: p₁ = 25 − 125 + 6.25 = −93.75, −18.75, 106.25, 81.25 up to
    // (4, 3); p₂ = 25·4.5² + 25·2² − 625 = −18.75, 156.25, 131.25.
    {"Round", {100, 100}, 5, 5, {{0, 5}, {1, 5}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {5, 1}, {5, 0}},
     {"", "-93.75", "-18.75", "106.25", "81.25", "-18.75", "156.25", "131.25"}},
    // No width: region 1 ends at once (2rx²y = 0); p₂ = 9·0.5² = 2.25 and
    // rx² − 2rx²y = 0 keep it there: down only, a vertical line.
    {"NoWidth", {100, 100}, 0, 3, {{0, 3}, {0, 2}, {0, 1}, {0, 0}}, {"", "2.25", "2.25", "2.25"}},
    // No height: its major axis, out to rx, nothing decided.
    {"NoHeight", {100, 100}, 3, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, {"", "", "", ""}},
    {"NoRadii", {100, 100}, 0, 0, {{0, 0}}, {""}},
    // Negative radii count as their sizes.
    {"NegativeRadii", {100, 100}, -8, -6, EIGHT_BY_SIX, EIGHT_BY_SIX_P},
    // Partly off the canvas at the bottom left: the same walk, its points
    // outside the window left out, the others in their order.
    {"PartlyOffTheCanvas", {3, 2}, 8, 6, EIGHT_BY_SIX, EIGHT_BY_SIX_P},
    {"PartlyOffTheTopRight", {316, 237}, 8, 6, EIGHT_BY_SIX, EIGHT_BY_SIX_P},
};

std::vector<std::string> heard;
void listen(const std::string& words) { heard.push_back(words); }

// The value of one key=value word, or "" without it.
std::string word(const std::string& words, const std::string& key) {
    const std::string needle = " " + key + "=";
    const size_t at = (" " + words).find(needle);
    if (at == std::string::npos) return "";
    const size_t from = at + needle.size() - 1, to = words.find(' ', from);
    return words.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

class EllipseTest : public CanvasTest, public testing::WithParamInterface<EllipseCase> {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        heard.clear();
    }
    void TearDown() override {
        setReasonListener(nullptr);
        CanvasTest::TearDown();
    }
};

TEST_P(EllipseTest, PlotsTheTextbookWalkFourPointsAStep) {
    const EllipseCase& c = GetParam();
    programState.currentColor = BLUE;
    drawEllipse(c.centre.x, c.centre.y, c.rx, c.ry);
    EXPECT_EQ(plottedPoints(), fourWay(c.centre, c.walk));
    for (const Plot& p : plots) EXPECT_EQ(p.color, BLUE);
}

TEST_P(EllipseTest, SaysTheDecisionValueTestedForEachStep) {
    const EllipseCase& c = GetParam();
    setReasonListener(listen);
    drawEllipse(c.centre.x, c.centre.y, c.rx, c.ry);
    std::vector<std::string> expected, said;
    for (size_t i = 0; i < c.walk.size(); ++i)
        for (Point p : fourWay(c.centre, {c.walk[i]})) {
            (void)p;
            expected.push_back("x=" + std::to_string(c.walk[i].x) + " y=" + std::to_string(c.walk[i].y) +
                               " p=" + c.p[i]);
        }
    for (const std::string& w : heard)
        said.push_back("x=" + word(w, "x") + " y=" + word(w, "y") + " p=" + word(w, "p"));
    EXPECT_EQ(said, expected);
}

INSTANTIATE_TEST_SUITE_P(Ellipses, EllipseTest, testing::ValuesIn(ELLIPSE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EllipseTest, SaysItsRegionStepAndIncrements) {
    // rx = 8, ry = 6 at (100, 100): its first step, its last of region 1 and
    // its first of region 2, worked above; 2ry²x and 2rx²y at the pixel
    // chosen, k counting each region's decisions from 0; the radii at each.
    setReasonListener(listen);
    drawEllipse(100, 100, 8, 6);
    ASSERT_EQ(heard.size(), 44u);
    EXPECT_EQ(heard[0], "tool=ellipse rx=8 ry=6 region=1 x=0 y=6 two_ry2_x=0 two_rx2_y=768 point=1");
    EXPECT_EQ(heard[5], "tool=ellipse rx=8 ry=6 region=1 k=0 p=-332 step=right x=1 y=6 two_ry2_x=72 two_rx2_y=768 point=2");
    EXPECT_EQ(heard[16], "tool=ellipse rx=8 ry=6 region=1 k=3 p=208 step=diagonal x=4 y=5 two_ry2_x=288 two_rx2_y=640 point=1");
    EXPECT_EQ(heard[28], "tool=ellipse rx=8 ry=6 region=1 k=6 p=244 step=diagonal x=7 y=3 two_ry2_x=504 two_rx2_y=384 point=1");
    EXPECT_EQ(heard[32], "tool=ellipse rx=8 ry=6 region=2 k=0 p=-23 step=diagonal x=8 y=2 two_ry2_x=576 two_rx2_y=256 point=1");
    EXPECT_EQ(heard[39], "tool=ellipse rx=8 ry=6 region=2 k=1 p=361 step=down x=8 y=1 two_ry2_x=576 two_rx2_y=128 point=4");
    EXPECT_EQ(heard[43], "tool=ellipse rx=8 ry=6 region=2 k=2 p=297 step=down x=8 y=0 two_ry2_x=576 two_rx2_y=0 point=4");
    heard.clear();
    drawEllipse(100, 100, 2, 0);
    EXPECT_EQ(heard[4], "tool=ellipse rx=2 ry=0 region=axis x=1 y=0 two_ry2_x=0 two_rx2_y=0 point=1");
}

TEST_F(EllipseTest, TracesTheLineThatPlottedEachBranch) {
    // Each branch of each region plots from a line of its own, and the first
    // pixel from another: five lines for a walk that takes them all.
    std::set<int> lines;
    memoryFrameBuffer.onPlot = [&lines](int, int, Color) { lines.insert(plotPlace.line); };
    drawEllipse(100, 100, 8, 6);
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_STREQ(plotPlace.file, "src/tools/ellipse.cpp");
}

// The textbook's two loops without skipping, in 4p as integers, as the
// reference for ellipses that cross the window.
std::vector<Point> referenceEllipse(long long cx, long long cy, long long rx, long long ry) {
    const Wide a = Wide(rx) * rx, b = Wide(ry) * ry;
    std::vector<Point> walk;
    long long x = 0, y = ry;
    Wide p = 4 * b - 4 * a * ry + a, px = 0, py = 2 * a * y;
    walk.push_back({int(x), int(y)});
    while (px < py) {
        ++x, px += 2 * b;
        if (p < 0) p += 4 * (b + px);
        else --y, py -= 2 * a, p += 4 * (b + px - py);
        walk.push_back({int(x), int(y)});
    }
    p = b * (2 * x + 1) * (2 * x + 1) + 4 * a * (y - 1) * (y - 1) - 4 * a * b;
    while (y > 0) {
        --y, py -= 2 * a;
        if (p > 0) p += 4 * (a - py);
        else ++x, px += 2 * b, p += 4 * (a - py + px);
        walk.push_back({int(x), int(y)});
    }
    return fourWay({int(cx), int(cy)}, walk);
}

TEST_F(EllipseTest, EllipsesCrossingTheWindowMatchTheUnclippedWalk) {
    std::mt19937 random(4242);
    std::uniform_int_distribution<int> centre(-1500, 1500), radius(1, 3000);
    for (int n = 0; n < 1500; ++n) {
        const int cx = centre(random), cy = centre(random), rx = radius(random), ry = radius(random);
        plots.clear();
        drawEllipse(cx, cy, rx, ry);
        ASSERT_EQ(plottedPoints(), referenceEllipse(cx, cy, rx, ry)) << cx << " " << cy << " " << rx << " " << ry;
    }
}

TEST_F(EllipseTest, SmallEllipsesSeenThroughEveryPartOfTheWindowMatchTheUnclippedWalk) {
    // Every pair of small radii, the window's corner at each side of the
    // centre: walks that start at a closed form in either region, near the
    // switch too.
    for (int rx = 1; rx <= 40; ++rx)
        for (int ry = 1; ry <= 40; ++ry)
            for (int shift : {-1, -2, -5, -13}) {
                for (Point c : {Point{shift, 100}, Point{100, shift}, Point{shift, shift}, Point{319 - shift, 239 - shift}}) {
                    plots.clear();
                    drawEllipse(c.x, c.y, rx, ry);
                    ASSERT_EQ(plottedPoints(), referenceEllipse(c.x, c.y, rx, ry))
                        << c << " " << rx << " " << ry;
                }
            }
}

TEST_F(EllipseTest, HugeEllipsesDrawTheirVisibleArcs) {
    const long long r = ELLIPSE_RADIUS_MAX;
    // The top of an ellipse 2^31 wide and high, through row 120: the curve
    // drops far less than half a row across the window.
    drawEllipse(160, int(120 - r), r, r);
    std::set<Point> top;
    for (Point p : plottedPoints()) EXPECT_EQ(p.y, 120) << p;
    for (Point p : plottedPoints()) top.insert(p);
    EXPECT_EQ(top.size(), 320u);
    // Its right side through column 100: region 2's x there is rx.
    plots.clear();
    drawEllipse(int(100 - r), 120, r, r);
    std::set<Point> side;
    for (Point p : plottedPoints()) EXPECT_EQ(p.x, 100) << p;
    for (Point p : plottedPoints()) side.insert(p);
    EXPECT_EQ(side.size(), 240u);
}

TEST_F(EllipseTest, HugeRoundEllipseThroughItsRegionSwitchIsTheMidpointCircle) {
    // With rx = ry the two regions test the midpoints the circle's octants
    // test, and no midpoint lies on the curve: the same pixels. Here at 45
    // degrees, where region 1 ends and region 2 starts from its closed form.
    const long long r = ELLIPSE_RADIUS_MAX - 12345;
    const int at = int(r * 0.70710678118654752);
    drawEllipse(160 - at, 120 - at, r, r);
    const std::vector<Point> ellipse = plottedPoints();
    plots.clear();
    drawCircle(160 - at, 120 - at, r);
    const std::vector<Point> circle = plottedPoints();
    ASSERT_GT(ellipse.size(), 200u);
    EXPECT_EQ(std::set<Point>(ellipse.begin(), ellipse.end()), std::set<Point>(circle.begin(), circle.end()));
}

TEST_F(EllipseTest, HugeFlatEllipseThroughItsRegionSwitchStaysOnTheCurve) {
    // rx = 2^31, ry = 2^20: where the slope is −1 the pixels follow the
    // curve to within a pixel, one step apart, x never back, y never up.
    const long long rx = ELLIPSE_RADIUS_MAX, ry = 1 << 20;
    const long double a = (long double)rx * rx, b = (long double)ry * ry;
    // The point of slope −1: x = a / √(a + b), y = b / √(a + b).
    const long long sx = (long long)(a / std::sqrt(a + b)), sy = (long long)(b / std::sqrt(a + b));
    const long long cx = 160 - sx, cy = 120 - sy;
    drawEllipse(int(cx), int(cy), rx, ry);
    ASSERT_GT(plots.size(), 200u);
    Point last{0, 0};
    for (size_t i = 0; i < plots.size(); ++i) {
        const long double x = plots[i].x - cx, y = plots[i].y - cy;
        const long double f = b * x * x + a * y * y - a * b;
        const long double gradient = 2 * std::sqrt(b * b * x * x + a * a * y * y);
        EXPECT_LT(std::fabs(f / gradient), 1.0L) << plots[i].x << "," << plots[i].y;
        if (i > 0) {
            EXPECT_GE(plots[i].x, last.x);
            EXPECT_LE(plots[i].y, last.y);
            EXPECT_LE(plots[i].x - last.x + last.y - plots[i].y, 2);
        }
        last = {plots[i].x, plots[i].y};
    }
}

TEST_F(EllipseTest, EllipsesFarOutsideTheWindowPlotNothing) {
    drawEllipse(0, 0, ELLIPSE_RADIUS_MAX, ELLIPSE_RADIUS_MAX);
    drawEllipse(INT32_MAX, INT32_MIN, 1000, 1000);
    drawEllipse(INT32_MIN, INT32_MIN, INT64_MIN, INT64_MAX);
    EXPECT_TRUE(plots.empty());
}

}  // namespace

namespace {

TEST(EllipseWords, TheReasonPanelAndTheSentenceSayTheRegionsRule) {
    const std::string words = "tool=ellipse rx=3 ry=5 region=2 k=1 p=-32.75 step=diagonal x=3 y=2 two_ry2_x=150 "
                              "two_rx2_y=36 point=2";
    std::vector<std::string> said;
    for (const ReasonEntry& e : reasonEntries(words)) said.push_back(e.term + ": " + e.value);
    EXPECT_EQ(said, (std::vector<std::string>{
                        "Radii: rx = 3, ry = 5",
                        "Region: 2: y steps down to 0",
                        "Decision: k = 1 of region 2",
                        "Decision value: p = \u221232.75 before this step: 0 or less, so x and down one",
                        "Step taken: diagonal: x and down one",
                        "Step (x, y): (3, 2)",
                        "2ry\u00b2x: 150",
                        "2rx\u00b2y: 36 (region 2 begins once 2ry\u00b2x \u2265 2rx\u00b2y)",
                        "Symmetric point: 2 of 4: (cx \u2212 x, cy + y)",
                    }));
    EXPECT_EQ(reasonSentence(words), "Region 2, decision k = 1: p = \u221232.75 before this step is 0 or less, so x "
                                     "and down one; the step (x, y) = (3, 2) plots its symmetric point 2 of 4, "
                                     "(cx \u2212 x, cy + y).");
    EXPECT_EQ(reasonSentence("tool=ellipse rx=3 ry=5 region=1 k=0 p=-17.75 step=right x=1 y=5 point=1"),
              "Region 1, decision k = 0: p = \u221217.75 before this step is below 0, so x only; the step (x, y) = "
              "(1, 5) plots its symmetric point 1 of 4, (cx + x, cy + y).");
    EXPECT_EQ(reasonSentence("tool=ellipse rx=3 ry=5 region=1 x=0 y=5 point=3"),
              "It is where the ellipse starts, at (0, ry): the step (x, y) = (0, 5) plots its symmetric point 3 of 4, "
              "(cx + x, cy \u2212 y).");
}

}  // namespace
