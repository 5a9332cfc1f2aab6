#include <algorithm>
#include <climits>
#include <random>
#include <set>

#include "canvas/plot_reason.h"
#include "canvas_fixture.h"
#include "tools/polygon_fill.h"

namespace {

using Wide = __int128;

// The textbook's scan-line fill written plainly, as the reference: on every
// scan line of the canvas, each non-horizontal edge with ymin <= y < ymax
// crosses at an exact x; the crossings sorted and paired, each pair fills
// ceil(left) .. ceil(right) - 1, cut to the canvas.
struct Fraction {
    Wide num, den;  // den > 0
};

Wide floorOf(Fraction f) {
    const Wide q = f.num / f.den;
    return (f.num % f.den != 0 && f.num < 0) ? q - 1 : q;
}
Wide ceilOf(Fraction f) { return -floorOf({-f.num, f.den}); }
Wide roundOf(Fraction f) { return floorOf({2 * f.num + f.den, 2 * f.den}); }

// rules: the textbook's, or one of the usual mistakes, as a learner's own
// walk would make it.
std::vector<Point> referenceFill(const std::vector<Vertex>& v, long long cols, long long rows,
                                 const ScanLineRules& rules = {}) {
    std::vector<Point> out;
    if (v.size() < 3) return out;
    for (long long y = 0; y < rows; ++y) {
        std::vector<Fraction> xs;
        for (size_t i = 0; i < v.size(); ++i) {
            Vertex a = v[i], b = v[(i + 1) % v.size()];
            if (a.y == b.y) {
                if (rules.horizontalEdgesTaken && a.y == y) xs.push_back({a.x, 1}), xs.push_back({b.x, 1});
                continue;
            }
            if (a.y > b.y) std::swap(a, b);
            if (y < a.y || y > b.y || (y == b.y && !rules.upperVertexCounted)) continue;
            const long long dy = static_cast<long long>(b.y) - a.y;
            xs.push_back({Wide(a.x) * dy + Wide(y - a.y) * (static_cast<long long>(b.x) - a.x), dy});
        }
        std::sort(xs.begin(), xs.end(), [](Fraction p, Fraction q) { return p.num * q.den < q.num * p.den; });
        // Counted at both ends, an edge meets the next at its upper vertex
        // twice: an odd count, whose last crossing pairs with none.
        if (!rules.upperVertexCounted) {
            EXPECT_EQ(xs.size() % 2, 0u) << "scan line " << y;
        }
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            Wide from = ceilOf(xs[k]), to = ceilOf(xs[k + 1]) - 1;
            if (rules.rightEndFilled) to = floorOf(xs[k + 1]);
            if (rules.crossingsRounded) from = roundOf(xs[k]), to = roundOf(xs[k + 1]) - 1;
            for (Wide x = std::max<Wide>(0, from); x <= std::min<Wide>(cols - 1, to); ++x)
                out.push_back({static_cast<int>(x), static_cast<int>(y)});
        }
    }
    return out;
}

std::vector<Point> row(int y, int from, int to) {
    std::vector<Point> points;
    for (int x = from; x <= to; ++x) points.push_back({x, y});
    return points;
}

std::vector<Point> rows(std::initializer_list<std::vector<Point>> parts) {
    std::vector<Point> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

class PolygonFillTest : public CanvasTest {};

struct WalkedCase {
    const char* name;
    std::vector<Vertex> vertices;
    std::vector<Point> expected;  // worked by hand, in plotting order
};

// Each worked on squared paper: the edge table, the active edges on each
// scan line, their crossings and spans.
const WalkedCase WALKED[] = {
    // Bottom edge horizontal: no part. Edges 2 (x 7, 1/m -1) and 3 (x 1,
    // 1/m 1) from y 1 to 4; the apex's scan line 4 is their upper y.
    {"HorizontalBottom", {{1, 1}, {7, 1}, {4, 4}}, rows({row(1, 1, 6), row(2, 2, 5), row(3, 3, 4)})},
    // Top edge horizontal: scan line 4 is no edge's, and the lower vertex's
    // two crossings at 4 make an empty span.
    {"HorizontalTop", {{1, 4}, {7, 4}, {4, 1}}, rows({row(2, 3, 4), row(3, 2, 5)})},
    // Edge 2 crosses at 4, 8/3, 4/3: spans end at ceil - 1 = 3, 2, 1.
    {"FractionalCrossings", {{0, 0}, {4, 0}, {0, 3}}, rows({row(0, 0, 3), row(1, 0, 2), row(2, 0, 1)})},
    // Concave: the notch's vertex (4, 2) is the lower vertex of two edges,
    // counted twice, so scan line 2 has four crossings 0, 4, 4, 8.
    {"ConcaveNotch",
     {{0, 0}, {8, 0}, {8, 6}, {4, 2}, {0, 6}},
     rows({row(0, 0, 7), row(1, 0, 7), row(2, 0, 3), row(2, 4, 7), row(3, 0, 2), row(3, 5, 7), row(4, 0, 1),
           row(4, 6, 7), row(5, 0, 0), row(5, 7, 7)})},
    // A bow tie: edges 1 and 3 cross at (3, 3); parity still pairs them in
    // x order, whichever edge is left.
    {"SelfCrossingBowTie",
     {{0, 0}, {6, 6}, {6, 0}, {0, 6}},
     rows({row(1, 0, 0), row(1, 5, 5), row(2, 0, 1), row(2, 4, 5), row(3, 0, 2), row(3, 3, 5), row(4, 0, 1),
           row(4, 4, 5), row(5, 0, 0), row(5, 5, 5)})},
    // A vertex where one edge ends and the next begins counts once: the
    // upper vertex of edge 1 is not counted, the lower of edge 2 is.
    {"MonotoneVertexCountedOnce", {{0, 0}, {4, 2}, {0, 4}, {2, 2}}, rows({row(1, 1, 1), row(2, 2, 3), row(3, 1, 1)})},
    {"TwoVertices", {{0, 0}, {9, 9}}, {}},
    {"Collinear", {{0, 0}, {5, 5}, {9, 9}}, {}},
};

class WalkedPolygonTest : public PolygonFillTest, public testing::WithParamInterface<WalkedCase> {};

TEST_P(WalkedPolygonTest, PlotsTheSpansOfEachScanLineBottomToTop) {
    const WalkedCase& c = GetParam();
    programState.currentColor = BLUE;
    fillPolygon(c.vertices);
    EXPECT_EQ(plottedPoints(), c.expected);
    EXPECT_EQ(plottedPoints(), referenceFill(c.vertices, 320, 240));
    for (const Plot& p : plots) EXPECT_EQ(p.color, BLUE);
}

INSTANTIATE_TEST_SUITE_P(Polygons, WalkedPolygonTest, testing::ValuesIn(WALKED),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReferenceCase {
    const char* name;
    std::vector<Vertex> vertices;
};

constexpr int BIG = INT_MAX, SMALL = INT_MIN;

const ReferenceCase OFF_CANVAS[] = {
    {"CoversTheCanvas", {{SMALL, SMALL}, {BIG, SMALL}, {0, BIG}}},
    {"FullRangeDiagonal", {{SMALL, SMALL}, {BIG, BIG}, {SMALL, BIG}}},
    {"ApexFarAbove", {{-50, 10}, {400, 10}, {100, 2000000000}}},
    {"ApexFarLeft", {{SMALL, 120}, {200, 0}, {200, 239}}},
    {"ApexFarRight", {{BIG, 120}, {100, -5}, {100, 300}}},
    // Crossings exactly at the canvas's first column and just past its last.
    {"EdgeOnColumnZero", {{0, 0}, {10, 0}, {10, 5}, {0, 5}}},
    {"EdgeOnLastColumn", {{300, 0}, {319, 0}, {319, 5}, {300, 5}}},
    {"EdgePastLastColumn", {{300, 0}, {320, 0}, {320, 5}, {300, 5}}},
    // Crossing the left edge and back several times: parity carried from off the canvas.
    {"ZigzagThroughTheLeftEdge", {{-300, 0}, {50, 40}, {-300, 80}, {50, 120}, {-300, 160}, {50, 200}, {-300, 239}}},
    {"ShallowEdgesAcrossTheCanvas",
     {{-1000000000, 0}, {1000000000, 3}, {1000000000, 200}, {-1000000000, 197}}},
    {"StarThroughTheWindow", {{160, 2000000000}, {-1500000000, -1000000000}, {1900000000, 600000000},
                              {-1900000000, 600000000}, {1500000000, -1000000000}}},
    {"WhollyBelow", {{0, -10}, {100, -10}, {50, -1}}},
    {"WhollyAbove", {{0, 240}, {100, 240}, {50, 400}}},
};

TEST_F(PolygonFillTest, VerticesOffTheCanvasFillWhatTheCanvasShows) {
    for (const ReferenceCase& c : OFF_CANVAS) {
        plots.clear();
        fillPolygon(c.vertices);
        EXPECT_EQ(plottedPoints(), referenceFill(c.vertices, 320, 240)) << c.name;
    }
}

TEST_F(PolygonFillTest, AGridWithAPartialColumnFillsItToo) {
    startProgram(645, 485);  // 323 x 243 visible grid pixels, the last of each half cut off
    const std::vector<Vertex> v = {{-10, -10}, {400, -10}, {400, 300}, {-10, 300}};
    fillPolygon(v);
    EXPECT_EQ(plottedPoints(), referenceFill(v, 323, 243));
}

std::vector<Vertex> randomPolygon(std::mt19937& random, int count, int lo, int hi) {
    std::uniform_int_distribution<int> coordinate(lo, hi);
    std::vector<Vertex> v;
    for (int i = 0; i < count; ++i) v.push_back({coordinate(random), coordinate(random)});
    return v;
}

// Random polygons are mostly self-crossing, with many shared and tied
// crossings on small ranges: every one must follow the same parity walk.
TEST_F(PolygonFillTest, RandomPolygonsFollowTheReferenceWalk) {
    std::mt19937 random(51);
    struct Range {
        int lo, hi, count;
    };
    for (const Range r : {Range{0, 12, 5}, Range{0, 40, 8}, Range{-60, 380, 9}, Range{-1000, 1000, 12},
                          Range{SMALL, BIG, 7}, Range{0, 319, 60}})
        for (int i = 0; i < 25; ++i) {
            const std::vector<Vertex> v = randomPolygon(random, r.count, r.lo, r.hi);
            plots.clear();
            fillPolygon(v);
            ASSERT_EQ(plottedPoints(), referenceFill(v, 320, 240)) << r.lo << ".." << r.hi << " case " << i;
        }
}

// Thousands of edges crossing every scan line, most of them off the canvas.
TEST_F(PolygonFillTest, ManyEdgesOnAndOffTheCanvas) {
    std::vector<Vertex> comb;
    for (int i = 0; i < 4000; ++i) {
        const int x = -20000 + i * 10;
        comb.push_back({x, -5});
        comb.push_back({x + 5, 250});
    }
    comb.push_back({30000, -100});
    fillPolygon(comb);
    EXPECT_EQ(plottedPoints(), referenceFill(comb, 320, 240));
}

TEST_F(PolygonFillTest, NoPixelIsPlottedTwice) {
    std::mt19937 random(7);
    for (int i = 0; i < 20; ++i) {
        plots.clear();
        fillPolygon(randomPolygon(random, 10, -50, 370));
        std::set<Point> seen;
        for (const Plot& p : plots) ASSERT_TRUE(seen.insert({p.x, p.y}).second) << Point{p.x, p.y};
    }
}

struct MistakeCase {
    const char* name;
    ScanLineRules rules;
    std::vector<Vertex> vertices;
    std::vector<Point> expected;  // worked by hand, with the rule changed
};

const MistakeCase MISTAKES[] = {
    // The arrowhead's scan line 2 meets edges 1 and 4 at their upper
    // vertices too: 2, 2, 4, 4, two empty spans.
    {"UpperVertexCounted", {true, false, false, false}, {{0, 0}, {4, 2}, {0, 4}, {2, 2}},
     rows({row(1, 1, 1), row(3, 1, 1)})},
    // x_right = 4 on scan line 0 lies on a pixel, which is filled; 8/3 and
    // 4/3 do not.
    {"RightEndFilled", {false, true, false, false}, {{0, 0}, {4, 0}, {0, 3}},
     rows({row(0, 0, 4), row(1, 0, 2), row(2, 0, 1)})},
    // The bottom edge's ends pair with the sides' crossings there: nothing
    // on scan line 1. The top edge alone fills scan line 4.
    {"HorizontalEdgesTaken", {false, false, true, false}, {{1, 1}, {7, 1}, {7, 4}, {1, 4}},
     rows({row(2, 1, 6), row(3, 1, 6), row(4, 1, 6)})},
    // 4/3 rounds to 1: scan line 2 ends at 0.
    {"CrossingsRounded", {false, false, false, true}, {{0, 0}, {4, 0}, {0, 3}},
     rows({row(0, 0, 3), row(1, 0, 2), row(2, 0, 0)})},
};

class MistakenWalkTest : public PolygonFillTest, public testing::WithParamInterface<MistakeCase> {};

TEST_P(MistakenWalkTest, ARuleChangedMakesTheLearnersPixels) {
    const MistakeCase& c = GetParam();
    fillPolygon(c.vertices, c.rules);
    EXPECT_EQ(plottedPoints(), c.expected);
    EXPECT_NE(plottedPoints(), referenceFill(c.vertices, 320, 240));
    std::mt19937 random(48);
    for (int i = 0; i < 40; ++i) {
        const std::vector<Vertex> v = randomPolygon(random, 3 + i % 6, i < 20 ? 0 : -40, i < 20 ? 30 : 360);
        plots.clear();
        fillPolygon(v, c.rules);
        ASSERT_EQ(plottedPoints(), referenceFill(v, 320, 240, c.rules)) << "case " << i;
    }
    for (const ReferenceCase& off : OFF_CANVAS) {
        plots.clear();
        fillPolygon(off.vertices, c.rules);
        EXPECT_EQ(plottedPoints(), referenceFill(off.vertices, 320, 240, c.rules)) << off.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Mistakes, MistakenWalkTest, testing::ValuesIn(MISTAKES),
                         [](const auto& info) { return std::string(info.param.name); });

// The edge table as a handout draws it, for the concave notch.
TEST_F(PolygonFillTest, EdgeTableIsBucketedByLowerY) {
    const std::vector<EdgeEntry> table = edgeTable({{0, 0}, {8, 0}, {8, 6}, {4, 2}, {0, 6}});
    ASSERT_EQ(table.size(), 4u);  // edge 1 is horizontal
    auto entry = [](const EdgeEntry& e) {
        return std::vector<long long>{static_cast<long long>(e.number), e.yMin, e.yMax, e.xAtYMin, e.dx};
    };
    EXPECT_EQ(entry(table[0]), (std::vector<long long>{5, 0, 6, 0, 0}));
    EXPECT_EQ(entry(table[1]), (std::vector<long long>{2, 0, 6, 8, 0}));
    EXPECT_EQ(entry(table[2]), (std::vector<long long>{4, 2, 6, 4, -4}));  // 1/m = -4/4
    EXPECT_EQ(entry(table[3]), (std::vector<long long>{3, 2, 6, 4, 4}));
}

std::vector<std::string> heard;
void listen(const std::string& words) { heard.push_back(words); }

class PolygonReasonTest : public PolygonFillTest {
protected:
    void SetUp() override {
        PolygonFillTest::SetUp();
        heard.clear();
        setReasonListener(listen);
    }
    void TearDown() override {
        setReasonListener(nullptr);
        PolygonFillTest::TearDown();
    }
};

TEST_F(PolygonReasonTest, EachPlotNamesItsScanLineActiveEdgesAndSpan) {
    // (0,0) (4,0) (0,3): edge 1 horizontal; edge 2 from x 4 with 1/m -4/3,
    // edge 3 at x 0, both from y 0 to 3.
    fillPolygon({{0, 0}, {4, 0}, {0, 3}});
    ASSERT_EQ(heard.size(), 9u);
    // Every plot names the polygon and its edge table too: edge, ymin,
    // ymax, x at ymin, 1/m.
    const std::string polygon = " vertices=0,0;4,0;0,3 table=3:0:3:0:0,2:0:3:4:-4/3";
    EXPECT_EQ(heard[0], "tool=polygon scan=0 active=3:0,2:4 joins=3,2 leaves=none pair=1 span=0..4 pixels=0..3" + polygon);
    EXPECT_EQ(heard[4], "tool=polygon scan=1 active=3:0,2:8/3 joins=none leaves=none pair=1 span=0..8/3 pixels=0..2" + polygon);
    EXPECT_EQ(heard[7], "tool=polygon scan=2 active=3:0,2:4/3 joins=none leaves=none pair=1 span=0..4/3 pixels=0..1" + polygon);
}

TEST_F(PolygonReasonTest, EdgesJoinOnTheirLowerYAndLeaveOnTheirUpper) {
    // The notch: edges 4 and 3 join on scan line 2, both at x 4, in the
    // order of their 1/m (-1, then 1).
    fillPolygon({{0, 0}, {8, 0}, {8, 6}, {4, 2}, {0, 6}});
    ASSERT_GT(heard.size(), 16u);
    EXPECT_EQ(heard[16], "tool=polygon scan=2 active=5:0,4:4,3:4,2:8 joins=4,3 leaves=none pair=1 span=0..4 pixels=0..3"
                         " vertices=0,0;8,0;8,6;4,2;0,6 table=5:0:6:0:0,2:0:6:8:0,4:2:6:4:-1,3:2:6:4:1");
    plots.clear(), heard.clear();
    // The arrowhead: edges 4 and 1 leave on scan line 2, 3 and 2 join there.
    fillPolygon({{0, 0}, {4, 2}, {0, 4}, {2, 2}});
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_EQ(heard[1], "tool=polygon scan=2 active=3:2,2:4 joins=3,2 leaves=4,1 pair=1 span=2..4 pixels=2..3"
                        " vertices=0,0;4,2;0,4;2,2 table=4:0:2:0:1,1:0:2:0:2,3:2:4:2:-1,2:2:4:4:-2");
}

TEST_F(PolygonReasonTest, CrossingsLeftOfTheCanvasOpenTheSpanAtItsEdge) {
    // Edges 1 and 3 lie left of the canvas on scan line 2; edge 2 crosses at 1.
    fillPolygon({{-3, 0}, {1, 2}, {-3, 5}});
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "tool=polygon scan=2 active=2:1 joins=2 leaves=none pair=1 span=outside..1 pixels=0..0"
                         " vertices=-3,0;1,2;-3,5 table=3:0:5:-3:0,1:0:2:-3:2,2:2:5:1:-4/3"}));
}

// A million edges' worth of words would be a megabyte a plot: the lists say
// how many more there are instead.
TEST_F(PolygonReasonTest, LongListsAreCutWithACount) {
    std::vector<Vertex> comb;
    for (int i = 0; i < 20; ++i) comb.push_back({i * 10, 0}), comb.push_back({i * 10 + 5, 9});
    fillPolygon(comb);
    ASSERT_FALSE(heard.empty());
    EXPECT_NE(heard[0].find(",+24 joins="), std::string::npos) << heard[0];
    EXPECT_NE(heard[0].find(";70,0;75,9;+24 table="), std::string::npos) << heard[0];
}

}  // namespace
