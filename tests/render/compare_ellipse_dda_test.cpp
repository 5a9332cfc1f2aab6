// quorl-render --compare on the ellipse and the DDA line: learners' own
// programs, written here as a learner in a course writes them, right and with
// the usual mistakes; the report names the mistake.
#include <cmath>

#include "render_fixture.h"

namespace {

using Pixels = std::vector<std::pair<long long, long long>>;

enum class Slip { NONE, SWITCH_EARLY, P2_CARRIED, TWO_POINTS };

// The midpoint ellipse as course books give it, in floating point, each
// step's four points in the learner's own order; values: each pixel with
// the p tested for its step.
std::string learnerEllipse(long long cx, long long cy, double rx, double ry, Slip slip, bool values = false) {
    const double a = rx * rx, b = ry * ry;
    double x = 0, y = ry, p = b - a * ry + a / 4, px = 0, py = 2 * a * y, tested = NAN;
    std::string out;
    const auto plot = [&] {
        const double points[4][2] = {{-x, y}, {x, y}, {-x, -y}, {x, -y}};
        for (int i = 0; i < (slip == Slip::TWO_POINTS ? 2 : 4); ++i) {
            out += std::to_string(cx + llround(points[i][0])) + " " + std::to_string(cy + llround(points[i][1]));
            if (values && !std::isnan(tested)) {
                char value[32];
                std::snprintf(value, sizeof value, " %g", tested);
                out += value;
            }
            out += "\n";
        }
    };
    plot();
    // The slip: region 1 looks a step ahead, and so ends one too early.
    while (slip == Slip::SWITCH_EARLY ? px + 2 * b < py : px < py) {
        ++x, px += 2 * b, tested = p;
        if (p < 0) p += b + px;
        else --y, py -= 2 * a, p += b + px - py;
        plot();
    }
    if (slip != Slip::P2_CARRIED) p = b * (x + 0.5) * (x + 0.5) + a * (y - 1) * (y - 1) - a * b;
    while (y > 0) {
        --y, py -= 2 * a, tested = p;
        if (p > 0) p += a - py;
        else ++x, px += 2 * b, p += a - py + px;
        plot();
    }
    return out;
}

struct EllipseCase {
    const char* what;
    int rx, ry;
    Slip slip;
    const char* said;  // in the report, or "" for the same plotting
};

const EllipseCase ELLIPSE_CASES[] = {
    {"right, its points in an order of its own", 8, 6, Slip::NONE, ""},
    {"two of the four points", 7, 4, Slip::TWO_POINTS,
     "Your ellipse plots 2 of the four symmetric points of each step: (cx + x, cy \u2212 y), (cx \u2212 x, cy \u2212 y) "
     "are missing."},
    // rx = 5, ry = 7: after (3, 6) region 1 goes on, 2ry²x = 294 < 2rx²y = 300.
    {"region 2 begun too early", 5, 7, Slip::SWITCH_EARLY,
     "At plot 17 your walk steps down only from (3, 6), as region 2 does, but there 2ry\u00b2x = 294 and 2rx\u00b2y = "
     "300: 2ry\u00b2x is still below 2rx\u00b2y, so the walk is still in region 1"},
    // rx = 2, ry = 6: region 2 from (1, 5) starts at 36·1.5² + 4·4² − 144 = 1; region 1 left 81.
    {"region 2's p carried on from region 1", 2, 6, Slip::P2_CARRIED,
     "look first at how your p\u2082 starts, at (1, 5): afresh there, at ry\u00b2(x + \u00bd)\u00b2 + rx\u00b2(y \u2212 "
     "1)\u00b2 \u2212 rx\u00b2ry\u00b2 = 1 (not region 1's last p, 81, carried on"},
};

TEST_F(RenderTest, ALearnersEllipseAndItsUsualMistakes) {
    for (const EllipseCase& c : ELLIPSE_CASES) {
        SCOPED_TRACE(c.what);
        const std::string desc = write("e.desc", "ELLIPSE 40 30 " + std::to_string(c.rx) + " " + std::to_string(c.ry) + "\n").string();
        const std::string list = write("mine.txt", learnerEllipse(40, 30, c.rx, c.ry, c.slip)).string();
        const Outcome r = run({"--compare", desc, list});
        if (!*c.said) {
            EXPECT_EQ(r.status, 0) << r.out;
            EXPECT_NE(r.out.find("the same as quorl's plotting"), std::string::npos) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    }
}

TEST_F(RenderTest, AnEllipsesValuesAreReadInQuartersAndTheFirstThatDiffersNamed) {
    // rx = 3, ry = 5: p₁ = −17.75, then 57.25 for the step to (2, 4).
    const std::string desc = write("e.desc", "ELLIPSE 40 30 3 5\n").string();
    std::string mine = learnerEllipse(40, 30, 3, 5, Slip::NONE, true);
    EXPECT_NE(mine.find(" -17.75\n"), std::string::npos) << mine;
    EXPECT_EQ(run({"--compare", desc, write("mine.txt", mine).string()}).status, 0);
    mine.replace(mine.find(" 57.25\n"), 7, " 57\n");
    const Outcome r = run({"--compare", desc, write("mine.txt", mine).string()});
    // Line 9 is the step's second point in the learner's order: quorl's plot 10.
    EXPECT_NE(r.out.find("Every pixel is quorl's, but at plot 10 your decision value is 57 (line 9); quorl's is p = 57.25."),
              std::string::npos)
        << r.out;
}

enum class Rounding { NEAREST, CUT, HALF_EVEN, FLOAT_SUM, MIDPOINT };

// The DDA as a learner writes it in floating point: from the first point,
// rounding as each one does; MIDPOINT is the midpoint line for the same task.
std::string learnerDda(long long x1, long long y1, long long x2, long long y2, Rounding rounding) {
    const double steps = std::max(std::fabs(double(x2 - x1)), std::fabs(double(y2 - y1)));
    const double xInc = (x2 - x1) / steps, yInc = (y2 - y1) / steps;
    std::string out;
    const auto put = [&](long long x, long long y) { out += std::to_string(x) + " " + std::to_string(y) + "\n"; };
    if (rounding == Rounding::MIDPOINT) {
        // Bresenham from the left end, octant 8 as this learner's line is.
        if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
        const long long dx = x2 - x1, dy = y1 - y2;
        long long d = 2 * dy - dx, y = y1;
        for (long long x = x1; x <= x2; ++x) {
            put(x, y);
            if (d >= 0) --y, d += 2 * dy - 2 * dx;
            else d += 2 * dy;
        }
        return out;
    }
    double x = double(x1), y = double(y1);
    for (int i = 0; i <= steps; ++i) {
        const auto round = [&](double v) -> long long {
            switch (rounding) {
                case Rounding::CUT: return static_cast<long long>(v);
                case Rounding::HALF_EVEN: return std::llrint(v);
                default: return static_cast<long long>(std::floor(v + 0.5));
            }
        };
        if (rounding == Rounding::FLOAT_SUM) put(round(x), round(y));
        else put(round(x1 + i * xInc), round(y1 + i * yInc));
        x += xInc, y += yInc;
    }
    return out;
}

struct DdaCase {
    const char* what;
    const char* record;
    Rounding rounding;
    const char* said;
};

const DdaCase DDA_CASES[] = {
    {"right", "DDA 14 8 10 10", Rounding::NEAREST, ""},
    {"cut toward zero", "DDA 10 10 20 13", Rounding::CUT, "Your pixels cut x and y toward zero, as (int) x does"},
    // y = 10.5 at x = 15 and 11.5 at x = 25: llrint gives 10 and 12.
    {"halves to even", "DDA 10 10 30 12", Rounding::HALF_EVEN, "your pixel rounds it to the even whole number"},
    // 3/14 added seven times to 10 falls short of 11.5.
    {"a float sum", "DDA 10 10 24 13", Rounding::FLOAT_SUM, "Where x or y is exactly a half, your pixel rounds it down"},
    {"the midpoint line instead", "DDA 14 8 10 10", Rounding::MIDPOINT, "Your pixels are the midpoint line's between the same ends"},
};

TEST_F(RenderTest, ALearnersDdaLineAndHowItRounds) {
    for (const DdaCase& c : DDA_CASES) {
        SCOPED_TRACE(c.what);
        long long n[4];
        std::sscanf(c.record, "DDA %lld %lld %lld %lld", &n[0], &n[1], &n[2], &n[3]);
        const std::string desc = write("d.desc", std::string(c.record) + "\n").string();
        const Outcome r = run({"--compare", desc, write("mine.txt", learnerDda(n[0], n[1], n[2], n[3], c.rounding)).string()});
        if (!*c.said) {
            EXPECT_EQ(r.status, 0) << r.out;
            continue;
        }
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
    }
}

}  // namespace

namespace {

// "x y" lines of the plots a trace lists.
std::string pixelsOfTrace(const std::string& out) {
    std::istringstream lines(out);
    std::string list;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string x, y;
        fields >> x >> y;
        list += x + " " + y + "\n";
    }
    return list;
}

TEST_F(RenderTest, ADdaAgainstTheMidpointLineAsTheLineToolWalksUnderEachConvention) {
    // Every direction from (30, 30) to a point at most 4 away, the midpoint
    // line's own plotting as the list, the DDA's as quorl's: the same, or
    // named as the midpoint line's.
    for (const std::vector<std::string>& convention :
         {std::vector<std::string>{}, {"--tie=straight"}, {"--start=first"}, {"--tie=straight", "--start=first"}}) {
        for (int dx = -4; dx <= 4; ++dx)
            for (int dy = -4; dy <= 4; ++dy) {
                const std::string ends = "30 30 " + std::to_string(30 + dx) + " " + std::to_string(30 + dy) + "\n";
                std::vector<std::string> traced = {write("l.desc", "L " + ends).string(), "--trace"};
                traced.insert(traced.end(), convention.begin(), convention.end());
                const std::string list = write("mine.txt", pixelsOfTrace(run(traced).out)).string();
                std::vector<std::string> compared = {"--compare", write("d.desc", "DDA " + ends).string(), list};
                compared.insert(compared.end(), convention.begin(), convention.end());
                const Outcome r = run(compared);
                SCOPED_TRACE(ends + (convention.empty() ? "" : convention[0]) + (convention.size() > 1 ? convention[1] : ""));
                if (r.status == 0) continue;
                EXPECT_EQ(r.status, 1) << r.err;
                EXPECT_NE(r.out.find("Your pixels are the midpoint line's between the same ends."), std::string::npos) << r.out;
            }
    }
}

}  // namespace
