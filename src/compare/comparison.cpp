#include "compare/comparison.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "tools/circle_points.h"
#include "tools/ellipse_points.h"

namespace {

using Key = PixelKey;
Key keyOf(const QuorlPlot& p) { return pixelKey(p.x, p.y); }
Key keyOf(const Pixel& p) { return pixelKey(p); }

// The plots whose order among themselves is free: one circle pass, or one
// plot alone. [first, end) in the plotting order.
struct Group {
    size_t first, end;
};

std::vector<Group> groupsOf(const std::vector<QuorlPlot>& quorl) {
    std::vector<Group> groups;
    for (size_t i = 0; i < quorl.size();) {
        size_t end = i + 1;
        if (quorl[i].pass >= 0)
            while (end < quorl.size() && quorl[end].pass == quorl[i].pass && quorl[end].shape == quorl[i].shape) ++end;
        groups.push_back(Group{i, end});
        i = end;
    }
    return groups;
}

// How a list lines up with the plotting: equal, or the first plot that
// differs (quorl.size() when the list goes on past the last) and the first
// entry of the list that does (list.size() when the list ended first).
struct Alignment {
    bool equal = true;
    size_t plot = 0, entry = 0;
    std::vector<int> matched;  // entry per plot, -1 for none
};

Alignment align(const std::vector<QuorlPlot>& quorl, const std::vector<Group>& groups, const std::vector<Pixel>& list) {
    Alignment a;
    a.matched.assign(quorl.size(), -1);
    size_t at = 0;
    const auto differ = [&](size_t plot, size_t entry) {
        a.equal = false;
        a.plot = plot, a.entry = entry;
        return a;
    };
    for (size_t g = 0; g < groups.size(); ++g) {
        const Group group = groups[g];
        if (group.end - group.first == 1) {
            if (at >= list.size() || keyOf(list[at]) != keyOf(quorl[group.first])) return differ(group.first, at);
            a.matched[group.first] = static_cast<int>(at++);
            continue;
        }
        std::unordered_set<Key> pass, covered;
        for (size_t i = group.first; i < group.end; ++i) pass.insert(keyOf(quorl[i]));
        const auto firstUncovered = [&] {
            for (size_t i = group.first; i < group.end; ++i)
                if (!covered.count(keyOf(quorl[i]))) return i;
            return group.end;
        };
        while (covered.size() < pass.size()) {
            if (at >= list.size() || !pass.count(keyOf(list[at]))) return differ(firstUncovered(), at);
            const Key key = keyOf(list[at]);
            if (covered.insert(key).second)
                for (size_t i = group.first; i < group.end; ++i)
                    if (keyOf(quorl[i]) == key) a.matched[i] = static_cast<int>(at);
            ++at;
        }
        // The pass's pixels again, before the next pass begins, change nothing.
        std::unordered_set<Key> next;
        if (g + 1 < groups.size())
            for (size_t i = groups[g + 1].first; i < groups[g + 1].end; ++i) next.insert(keyOf(quorl[i]));
        while (at < list.size() && pass.count(keyOf(list[at])) && !next.count(keyOf(list[at]))) ++at;
    }
    if (at < list.size()) return differ(quorl.size(), at);
    return a;
}

bool alignsWith(const std::vector<QuorlPlot>& quorl, const std::vector<Group>& groups, const std::vector<Pixel>& list) {
    return align(quorl, groups, list).equal;
}

std::string pixelText(Pixel p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
std::string pixelText(const QuorlPlot& p) { return pixelText(Pixel{p.x, p.y}); }

// The decision values that count as right for a plot: a line's d, a
// circle's d or p, an ellipse's p (kept as 4p); none where no decision chose
// the plot.
bool valueFits(const QuorlPlot& plot, const LearnerPixel& mine, bool& checked) {
    checked = plot.hasD;
    if (!plot.hasD) return true;
    if (plot.tool == Tool::ELLIPSE)
        return mine.fractional ? mine.millionths % 250000 == 0 && mine.millionths / 250000 == plot.d
                               : 4 * mine.value == plot.d;
    if (mine.fractional) return false;
    return mine.value == plot.d || (plot.tool == Tool::CIRCLE && mine.value == plot.p());
}

// What is in one list only, or more often in the learner's: the learner's
// pixels counted as the program's are (in the order first listed), the
// program's from its tally of every plot (the first few in the order first
// plotted, and how many).
void summarize(const PlotTally& program, const std::vector<Pixel>& list, const Grid& grid, Comparison& c) {
    PlotTally listed;
    listed.firstSeenLimit = list.size();
    for (const Pixel& p : list) listed.count(p.x, p.y, grid.cols, grid.rows);
    long long plottedAndListed = 0;
    for (const Pixel& p : listed.firstSeen) {
        const std::uint32_t ours = program.at(p.x, p.y), theirs = listed.at(p.x, p.y);
        plottedAndListed += ours > 0;
        if (ours && theirs <= ours) continue;
        std::vector<Pixel>& few = ours ? c.repeated : c.onlyLearner;
        if (few.size() < FIRST_FEW) few.push_back(p);
        ++(ours ? c.repeatedCount : c.onlyLearnerCount);
    }
    c.onlyQuorlCount = program.distinct - plottedAndListed;
    for (size_t i = 0; i < program.firstSeen.size() && c.onlyQuorl.size() < FIRST_FEW; ++i)
        if (listed.at(program.firstSeen[i].x, program.firstSeen[i].y) == 0) c.onlyQuorl.push_back(program.firstSeen[i]);
}

// ---- The usual mistakes, each tried as a change of the learner's list that
// makes it the program's ----------------------------------------------------

template <typename Item, typename Change>
std::vector<Pixel> changed(const std::vector<Item>& list, Change change) {
    std::vector<Pixel> out;
    out.reserve(list.size());
    for (const Item& p : list) out.push_back(change(p));
    return out;
}

// The list is the program's plots without the one skipped.
bool sameWithout(const std::vector<Pixel>& list, const std::vector<QuorlPlot>& quorl, size_t skipped) {
    if (list.size() + 1 != quorl.size()) return false;
    for (size_t i = 0, k = 0; i < quorl.size(); ++i) {
        if (i == skipped) continue;
        if (list[k].x != quorl[i].x || list[k].y != quorl[i].y) return false;
        ++k;
    }
    return true;
}

// How many symmetric points each pass (a circle's) or step (an ellipse's)
// of the tool plots; 0 for the others.
int symmetricPoints(Tool tool) { return tool == Tool::CIRCLE ? 8 : tool == Tool::ELLIPSE ? 4 : 0; }

// A circle whose passes (an ellipse whose steps) plot only some of their
// symmetric points: the numbers of the points missing, when leaving those
// out of the program's plots gives the list.
std::vector<int> missingPoints(const std::vector<QuorlPlot>& quorl, const std::vector<Pixel>& list) {
    if (quorl.empty() || symmetricPoints(quorl.front().tool) == 0) return {};
    const int points = symmetricPoints(quorl.front().tool);
    for (const QuorlPlot& p : quorl)
        if (p.tool != quorl.front().tool) return {};
    std::unordered_set<Key> listed;
    for (const Pixel& p : list) listed.insert(keyOf(p));
    // How many points of each pass fall on each pixel: on the axes and the
    // diagonal two points share one, and either plots it.
    std::unordered_map<Key, int> sharing;
    for (const QuorlPlot& p : quorl) ++sharing[keyOf(p) ^ (static_cast<Key>(p.pass) * 0x9E3779B97F4A7C15ULL)];
    const auto shared = [&](const QuorlPlot& p) {
        return sharing[keyOf(p) ^ (static_cast<Key>(p.pass) * 0x9E3779B97F4A7C15ULL)] > 1;
    };
    std::vector<int> missing;
    for (int point = 1; point <= points; ++point) {
        bool absent = false, all = true;
        for (const QuorlPlot& p : quorl) {
            if (p.point != point) continue;
            const bool here = listed.count(keyOf(p)) > 0;
            absent = absent || !here;
            all = all && (!here || shared(p));
        }
        if (absent && all) missing.push_back(point);
    }
    if (missing.empty() || static_cast<int>(missing.size()) == points) return {};
    std::vector<QuorlPlot> kept;
    for (const QuorlPlot& p : quorl)
        if (std::find(missing.begin(), missing.end(), p.point) == missing.end() || listed.count(keyOf(p))) kept.push_back(p);
    return alignsWith(kept, groupsOf(kept), list) ? missing : std::vector<int>{};
}

// At the first difference, a tie (d = 0) the learner broke the other way:
// their pixel is the one the other choice would have plotted.
bool tieBrokenTheOtherWay(const std::vector<QuorlPlot>& quorl, const Comparison& c) {
    if (!c.quorlHas || !c.learnerHas || c.plot < 2) return false;
    // Its words, where they were not read with the others.
    const QuorlPlot& kept = quorl[static_cast<size_t>(c.plot - 1)];
    const QuorlPlot here = c.reason.empty() ? kept : plotFromWords(kept.x, kept.y, MODE_POINT, c.reason);
    if (here.tool == Tool::CIRCLE) {
        // The pass before decided with d = 0 to move y: kept, y is one more.
        const QuorlPlot* before = nullptr;
        for (long long i = c.plot - 2; i >= 0 && !before; --i)
            if (quorl[static_cast<size_t>(i)].pass != here.pass) before = &quorl[static_cast<size_t>(i)];
        if (!before || !before->tie) return false;
        const int i = here.point - 1;
        if (i < 0 || i > 7) return false;
        const long long cx = here.x - circlePointX(i, here.pass, here.passY), cy = here.y - circlePointY(i, here.pass, here.passY);
        return c.learner.x == cx + circlePointX(i, here.pass, here.passY + 1) &&
               c.learner.y == cy + circlePointY(i, here.pass, here.passY + 1);
    }
    if (!here.lineLike() || !here.tie || here.first) return false;
    const QuorlPlot& before = quorl[static_cast<size_t>(c.plot - 2)];
    // The straight step moves along the longer axis alone.
    const Pixel straight = here.major == 'x' ? Pixel{here.x, before.y} : Pixel{before.x, here.y};
    return c.learner.x == straight.x && c.learner.y == straight.y;
}

std::string tieSentence(const std::vector<QuorlPlot>& quorl, const Comparison& c) {
    return quorl[static_cast<size_t>(c.plot - 1)].tool == Tool::CIRCLE
               ? "At plot " + std::to_string(c.plot) + " your circle kept y where the pass before "
                 "tested d = 0, a tie: the program moves y down when d is 0 or more."
               : "At plot " + std::to_string(c.plot) + " the decision value is 0, a tie: the program "
                 "steps diagonally then, and your pixel is the straight step's.";
}

// The octant of a direction, 1 to 8 counter-clockwise from +x, as course
// books count them.
int octantOf(long long dx, long long dy) {
    const long long ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    if (dy >= 0) return dx > 0 ? (ay <= ax ? 1 : 2) : (ay > ax ? 3 : 4);
    return dx < 0 ? (ay <= ax ? 5 : 6) : (ay > ax ? 7 : 8);
}

// Lines right in one octant and wrong in every other: each line's plots
// looked for, whole and in order, in the list.
std::string oneOctantOnly(const std::vector<QuorlPlot>& quorl, const std::vector<QuorlShape>& shapes,
                          const std::vector<Pixel>& list, const GivenLine& given) {
    for (const QuorlPlot& p : quorl)
        if (p.tool != Tool::LINE && p.tool != Tool::POLYLINE) return "";
    // Where in the list each line's first pixel stands: the only places its
    // plots may begin.
    std::unordered_set<Key> firsts;
    for (size_t i = 0; i < quorl.size(); ++i)
        if (i == 0 || quorl[i].shape != quorl[i - 1].shape) firsts.insert(keyOf(quorl[i]));
    // Sorted by pixel, then place: a pixel listed a million times is found
    // once, and its places are walked in order.
    std::vector<std::pair<Key, size_t>> starts;
    for (size_t i = 0; i < list.size(); ++i)
        if (firsts.count(keyOf(list[i]))) starts.emplace_back(keyOf(list[i]), i);
    std::sort(starts.begin(), starts.end());
    std::set<int> right, wrong;
    for (size_t i = 0; i < quorl.size();) {
        size_t end = i + 1;
        while (end < quorl.size() && quorl[end].shape == quorl[i].shape) ++end;
        long long dx = quorl[end - 1].x - quorl[i].x, dy = quorl[end - 1].y - quorl[i].y;
        const QuorlShape& shape = shapes[static_cast<size_t>(quorl[i].shape)];
        if (shape.segment) dx = shape.toX - shape.fromX, dy = shape.toY - shape.fromY;
        else if (given && shape.recordLine > 0) given(shape.recordLine, shape.recordColumn, dx, dy);
        const int octant = octantOf(dx, dy);
        bool found = false;
        const Key first = keyOf(quorl[i]);
        auto it = std::lower_bound(starts.begin(), starts.end(), std::pair<Key, size_t>{first, 0});
        for (; it != starts.end() && it->first == first && !found; ++it) {
            const size_t from = it->second;
            found = from + (end - i) <= list.size();
            for (size_t k = 0; found && k < end - i; ++k) found = keyOf(list[from + k]) == keyOf(quorl[i + k]);
        }
        (found ? right : wrong).insert(octant);
        i = end;
    }
    if (right.size() != 1 || wrong.empty() || wrong.count(*right.begin())) return "";
    std::string others;
    for (int octant : wrong) others += (others.empty() ? "" : ", ") + std::to_string(octant);
    return "Only your lines in octant " + std::to_string(*right.begin()) +
           " (counted from +x, from the point given first) are right; those in octant" +
           (wrong.size() > 1 ? "s " : " ") + others +
           " differ: a line must walk along its longer axis, and step down as well as up.";
}

// A decision value as the report writes it: one minus sign ("−17.75").
std::string signedValue(const std::string& value) {
    return !value.empty() && value[0] == '-' ? "\u2212" + value.substr(1) : value;
}

// 4p as the handouts write p: "−17.75".
std::string quartersText(long long four) {
    static const char* const FRACTION[] = {"", ".25", ".5", ".75"};
    const unsigned long long size = four < 0 ? 0ULL - static_cast<unsigned long long>(four) : static_cast<unsigned long long>(four);
    return (four < 0 ? "\u2212" : "") + std::to_string(size / 4) + FRACTION[size % 4];
}

// Four times an ellipse's p after region 1's last step, from that step's
// words: the value tested, plus 2ry²x + ry², less 2rx²y after a diagonal step.
// Only for the radii of a learner's own ellipse, well inside 64 bits.
long long regionOneAfter(const std::string& last) {
    const QuorlPlot tested = plotFromWords(0, 0, MODE_ELLIPSE, last);
    const long long rx = std::atoll(wordOf(last, "rx").c_str()), ry = std::atoll(wordOf(last, "ry").c_str());
    // At the walk's first pixel nothing is tested yet: p₁ = ry² − rx²·ry + rx²/4 is next.
    if (!tested.hasD) return 4 * ry * ry - 4 * rx * rx * ry + rx * rx;
    const long long px = std::atoll(wordOf(last, "two_ry2_x").c_str()), py = std::atoll(wordOf(last, "two_rx2_y").c_str());
    return tested.d + 4 * (ry * ry + px - (wordOf(last, "step") == "diagonal" ? py : 0));
}

// An ellipse's walk that left region 1 too early or too late, or began
// region 2 with a wrong p: at the first difference the learner's pixel is
// the one the other region's rule, or region 2's other choice, would plot.
std::string regionMistake(const std::vector<QuorlPlot>& quorl, const std::vector<QuorlShape>& shapes,
                          const Comparison& c, const WordsAt& wordsAt) {
    if (!c.quorlHas || !c.learnerHas || c.plot < 2 || !wordsAt) return "";
    const QuorlPlot& here = quorl[static_cast<size_t>(c.plot - 1)];
    if (here.tool != Tool::ELLIPSE || here.pass < 1) return "";
    size_t before = static_cast<size_t>(c.plot - 1);
    while (before > 0 && quorl[before].shape == here.shape && quorl[before].pass == here.pass) --before;
    if (quorl[before].shape != here.shape || quorl[before].pass != here.pass - 1) return "";
    const QuorlShape& shape = shapes[static_cast<size_t>(here.shape)];
    const long long x0 = ellipseStepX(quorl[before], shape), y0 = ellipseStepY(quorl[before], shape);
    const long long x = ellipseStepX(here, shape);
    const long long lx = c.learner.x > shape.fromX ? c.learner.x - shape.fromX : shape.fromX - c.learner.x;
    const long long ly = c.learner.y > shape.fromY ? c.learner.y - shape.fromY : shape.fromY - c.learner.y;
    const std::string last = wordsAt(static_cast<long long>(before) + 1), words = c.reason.empty() ? wordsAt(c.plot) : c.reason;
    // Beyond the radii of a learner's own ellipse its values are not worked with here.
    if (std::atoll(wordOf(last, "rx").c_str()) > 100000 || std::atoll(wordOf(last, "ry").c_str()) > 100000) return "";
    const std::string at = "(" + std::to_string(x0) + ", " + std::to_string(y0) + ")";
    const std::string terms = "2ry²x = " + wordOf(last, "two_ry2_x") + " and 2rx²y = " + wordOf(last, "two_rx2_y");
    const std::string plot = "At plot " + std::to_string(c.plot) + " ";
    if (here.major == '1' && lx == x0 && ly == y0 - 1)
        return plot + "your walk steps down only from " + at + ", as region 2 does, but there " + terms +
               ": 2ry²x is still below 2rx²y, so the walk is still in region 1, which steps x every time. Your region 2 "
               "begins too early: it begins once 2ry²x ≥ 2rx²y.";
    if (here.major != '2') return "";
    // Region 2's first step, and region 1's last before it: where it began.
    size_t start = static_cast<size_t>(c.plot - 1);
    while (start > 0 && quorl[start - 1].shape == here.shape && quorl[start - 1].major == '2') --start;
    if (start == 0 || quorl[start - 1].shape != here.shape || quorl[start - 1].major != '1') return "";
    const std::string lastOne = wordsAt(static_cast<long long>(start)), firstTwo = wordsAt(static_cast<long long>(start) + 1);
    const long long after = regionOneAfter(lastOne);
    const std::string began = "(" + std::to_string(ellipseStepX(quorl[start - 1], shape)) + ", " +
                              std::to_string(ellipseStepY(quorl[start - 1], shape)) + ")";
    const std::string afresh = "afresh there, at ry²(x + ½)² + rx²(y − 1)² − rx²ry² = " + signedValue(wordOf(firstTwo, "p")) +
                               " (not region 1's last p, " + quartersText(after) + ", carried on, nor with its ½ or its y − 1 "
                               "left out)";
    const bool otherChoice = ly == y0 - 1 && (lx == x0 || lx == x0 + 1) && lx != x;
    if (quorl[before].major == '2') {
        if (!otherChoice) return "";
        return plot + "region 2's decision k = " + wordOf(words, "k") + " went the other way: quorl's p there is " +
               signedValue(wordOf(words, "p")) + ". The steps before it agree, so look first at how your p\u2082 starts, " +
               "at " + began + ": " + afresh + "; then at its changes, rx² − 2rx²y after a step down, 2ry²x − 2rx²y + rx² "
               "after a diagonal one.";
    }
    // What region 1 would have plotted next, had it gone on.
    const bool regionOneNext = lx == x0 + 1 && ly == (after < 0 ? y0 : y0 - 1);
    if (!regionOneNext && !otherChoice) return "";
    std::string said = plot + "region 2 begins, from " + at + ", where " + terms + ": 2ry²x ≥ 2rx²y. Its p starts " +
                       afresh + ", so its first step is " + (x == x0 ? "down only" : "x and down") + ". Yours ";
    if (regionOneNext && otherChoice)
        said += "is the step region 1 would take next, and region 2's other step: either your region 2 begins too "
                "late, or your p\u2082 does not start as this.";
    else if (regionOneNext)
        said += "is the step region 1 would take next: your region 2 begins too late.";
    else
        said += "is region 2's other step: your p\u2082 does not start as this.";
    return said;
}

// A DDA plot's coordinate along the shorter side before rounding, as
// numerator over the line's steps, found from the line's ends and the step.
struct Exact {
    long long over, steps;  // numerator, denominator
    bool shallow;           // the shorter side is y
};

Exact exactAt(const QuorlPlot& p, const QuorlShape& s) {
    const long long dx = s.toX - s.fromX, dy = s.toY - s.fromY;
    const long long ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy, steps = std::max(ax, ay);
    const bool shallow = ax >= ay;
    const long long i = shallow ? (p.x > s.fromX ? p.x - s.fromX : s.fromX - p.x) : (p.y > s.fromY ? p.y - s.fromY : s.fromY - p.y);
    const long long from = shallow ? s.fromY : s.fromX, along = shallow ? dy : dx;
    return {from * steps + i * along, steps, shallow};
}

// The usual ways a learner's DDA rounds otherwise, each tried as the
// program's plots rounded so: cut toward zero, halves down, halves to even,
// and the midpoint line between the same ends (walked from the left end, its
// tie a diagonal step: on a shallow line falling to the right, halves down).
std::vector<std::string> ddaMistakes(const std::vector<QuorlPlot>& quorl, const std::vector<QuorlShape>& shapes,
                                     const std::vector<Pixel>& list) {
    if (quorl.empty() || list.size() != quorl.size()) return {};
    for (const QuorlPlot& p : quorl)
        if (p.tool != Tool::DDA) return {};
    const auto rounded = [&](auto round) {
        std::vector<Pixel> out;
        for (const QuorlPlot& p : quorl) {
            const Exact e = exactAt(p, shapes[static_cast<size_t>(p.shape)]);
            if (e.steps == 0) {
                out.push_back({p.x, p.y});
                continue;
            }
            const long long whole = e.over / e.steps, rest = e.over % e.steps;  // cut toward zero
            const long long floor = rest < 0 ? whole - 1 : whole, part = rest < 0 ? rest + e.steps : rest;
            const int minor = static_cast<int>(round(floor, part, e.steps, whole));
            out.push_back(e.shallow ? Pixel{p.x, minor} : Pixel{minor, p.y});
        }
        return out;
    };
    const auto same = [&](const std::vector<Pixel>& mine) {
        for (size_t i = 0; i < mine.size(); ++i)
            if (mine[i].x != list[i].x || mine[i].y != list[i].y) return false;
        return true;
    };
    std::vector<std::string> said;
    const auto isHalf = [](long long part, long long steps) { return 2 * part == steps; };
    if (same(rounded([](long long, long long, long long, long long cut) { return cut; })))
        said.push_back("Your pixels cut x and y toward zero, as (int) x does: the DDA rounds each to the nearest "
                       "pixel, \u230av + \u00bd\u230b, a half rounding up.");
    else if (same(rounded([&](long long floor, long long part, long long steps, long long) {
                 return floor + (2 * part > steps ? 1 : 0);
             })))
        said.push_back("Where x or y is exactly a half, your pixel rounds it down: the DDA rounds a half up, "
                       "\u230av + \u00bd\u230b. A sum of dx/steps in floating point can fall just short of a half.");
    else if (same(rounded([&](long long floor, long long part, long long steps, long long) {
                 return floor + (2 * part > steps || (isHalf(part, steps) && floor % 2 != 0) ? 1 : 0);
             })))
        said.push_back("Where x or y is exactly a half, your pixel rounds it to the even whole number, as a round() "
                       "that rounds halves to even does: the DDA rounds a half up, \u230av + \u00bd\u230b.");
    // The midpoint line between the same ends, walked as the line tool walks
    // now (programState.convention): where the shorter side's exact value is
    // a half, its tie rule's step, not a half up.
    const Convention convention = programState.convention;
    const bool diagonalTies = convention.tie == TieRule::DIAGONAL;
    std::vector<Pixel> midpoint = rounded([&](long long floor, long long part, long long steps, long long) {
        return floor + (2 * part >= steps ? 1 : 0);
    });
    for (size_t i = 0; i < quorl.size();) {
        size_t end = i + 1;
        while (end < quorl.size() && quorl[end].shape == quorl[i].shape) ++end;
        const QuorlShape& s = shapes[static_cast<size_t>(quorl[i].shape)];
        const bool fromSecond = convention.start == LineStart::LAST ||
                                (convention.start == LineStart::LEFT && s.fromX > s.toX);
        const long long dx = (s.toX - s.fromX) * (fromSecond ? -1 : 1), dy = (s.toY - s.fromY) * (fromSecond ? -1 : 1);
        for (size_t k = i; k < end; ++k) {
            const Exact e = exactAt(quorl[k], s);
            if (e.steps == 0) continue;
            const long long part = e.over % e.steps < 0 ? e.over % e.steps + e.steps : e.over % e.steps;
            // A tie steps toward the walk's far end on a diagonal step, stays on a straight one.
            const long long along = e.shallow ? dy : dx;
            if (isHalf(part, e.steps) && along != 0 && (diagonalTies == (along < 0)))
                (e.shallow ? midpoint[k].y : midpoint[k].x) -= 1;
        }
        if (fromSecond) std::reverse(midpoint.begin() + static_cast<long>(i), midpoint.begin() + static_cast<long>(end));
        i = end;
    }
    const char* start = convention.start == LineStart::LEFT    ? "its left end"
                        : convention.start == LineStart::FIRST ? "the point given first"
                                                               : "the point given second";
    if (same(midpoint))
        said.push_back(std::string("Your pixels are the midpoint line's between the same ends. The two differ where the "
                                   "exact value along the shorter side is a half: the DDA rounds every half up, while "
                                   "the midpoint line breaks that tie with ") +
                       (diagonalTies ? "a diagonal step, toward its far end, so a half goes down wherever the line "
                                       "walks downward along that side"
                                     : "a straight step, keeping its place, so a half goes down wherever the line "
                                       "walks upward along that side") +
                       ". And the midpoint line walks from " + start + "; the DDA from the point given first.");
    return said;
}

// The mistakes that explain the whole difference need the whole plotting;
// a tie broken the other way and an ellipse's region only the plots before
// the first difference.
void diagnose(const std::vector<QuorlPlot>& quorl, const std::vector<QuorlShape>& shapes, const std::vector<Group>& groups,
              const std::vector<Pixel>& list, const Grid& grid, const GivenLine& given, bool whole,
              const WordsAt& wordsAt, Comparison& c) {
    std::vector<std::string>& said = c.diagnoses;
    if (const std::string region = regionMistake(quorl, shapes, c, wordsAt); !region.empty()) said.push_back(region);
    if (!whole) {
        if (tieBrokenTheOtherWay(quorl, c)) said.push_back(tieSentence(quorl, c));
        return;
    }
    std::vector<Pixel> reversed(list.rbegin(), list.rend());
    const bool ddaLines = !quorl.empty() && quorl.front().tool == Tool::DDA;
    if (list.size() > 1 && alignsWith(quorl, groups, reversed))
        said.push_back(ddaLines ? "Your list walks the same pixels from the other end: the DDA walks from the point "
                                  "given first."
                                : "Your list walks the same pixels from the other end: the program always starts a "
                                  "line at its left end (a vertical line where it was given first).");
    if (grid.rows > 0 &&
        alignsWith(quorl, groups, changed(list, [&](Pixel p) { return Pixel{p.x, static_cast<int>(grid.rows - 1 - p.y)}; })))
        said.push_back("Your y runs downwards: your list is the program's upside down in the window. Grid rows "
                       "count up from the bottom, y = 0 being the bottom row.");
    if (alignsWith(quorl, groups, changed(list, [](Pixel p) { return Pixel{p.y, p.x}; })))
        said.push_back("Your x and y are swapped.");
    if (!list.empty() && !quorl.empty()) {
        // The shift of the lower left corners of both, whatever the order within a pass.
        const auto lowest = [](const auto& items) {
            long long x = items[0].x, y = items[0].y;
            for (const auto& p : items) x = std::min<long long>(x, p.x), y = std::min<long long>(y, p.y);
            return std::pair<long long, long long>{x, y};
        };
        const auto [lx, ly] = lowest(list);
        const auto [qx, qy] = lowest(quorl);
        const long long dx = lx - qx, dy = ly - qy;
        if ((dx || dy) && alignsWith(quorl, groups, changed(list, [&](Pixel p) {
                return Pixel{static_cast<int>(p.x - dx), static_cast<int>(p.y - dy)};
            })))
            said.push_back("Your whole shape is shifted by (" + std::to_string(dx) + ", " + std::to_string(dy) +
                           "): look at where your walk starts.");
    }
    const std::vector<int> missing = missingPoints(quorl, list);
    if (!missing.empty()) {
        const bool circle = quorl.front().tool == Tool::CIRCLE;
        std::string names;
        for (int point : missing)
            names += (names.empty() ? "" : ", ") +
                     std::string(circle ? CIRCLE_POINTS[point - 1].name : ELLIPSE_POINTS[point - 1].name);
        said.push_back(circle ? "Your circle plots " + std::to_string(8 - missing.size()) +
                                    " of the eight symmetric points of each pass: " + names + " are missing."
                              : "Your ellipse plots " + std::to_string(4 - missing.size()) +
                                    " of the four symmetric points of each step: " + names + " are missing.");
    }
    if (tieBrokenTheOtherWay(quorl, c)) said.push_back(tieSentence(quorl, c));
    for (const std::string& rounded : ddaMistakes(quorl, shapes, list)) said.push_back(rounded);
    if (!quorl.empty() && sameWithout(list, quorl, quorl.size() - 1))
        said.push_back("Your list lacks the last pixel, " + pixelText(quorl.back()) +
                       ": the program plots the far end too.");
    if (!quorl.empty() && sameWithout(list, quorl, 0))
        said.push_back("Your list lacks the first pixel, " + pixelText(quorl.front()) +
                       ": the program plots the pixel it starts from too.");
    if (const std::string octants = oneOctantOnly(quorl, shapes, list, given); !octants.empty()) said.push_back(octants);
}

}  // namespace

Comparison compare(const PlotCollector& program, const std::vector<LearnerPixel>& learner, const Grid& grid,
                   const GivenLine& given, const WordsAt& wordsAt) {
    const std::vector<QuorlPlot>& quorl = program.plots;
    Comparison c;
    c.quorlPlots = program.total;
    c.learnerPixels = static_cast<long long>(learner.size());
    const std::vector<Pixel> list = changed(learner, [](const LearnerPixel& p) { return Pixel{p.x, p.y}; });
    const std::vector<Group> groups = groupsOf(quorl);
    Alignment a = align(quorl, groups, list);
    c.same = a.equal;
    // The first value given that is not the program's, among the plots that agree.
    for (size_t i = 0; i < quorl.size() && !c.valueDiffers; ++i) {
        if (a.matched[i] < 0 || (!a.equal && i >= a.plot)) continue;
        const LearnerPixel& mine = learner[static_cast<size_t>(a.matched[i])];
        bool checked = false;
        if (mine.hasValue && !valueFits(quorl[i], mine, checked) && checked) {
            c.valueDiffers = true;
            c.valuePlot = static_cast<long long>(i) + 1, c.valueLine = mine.line, c.learnerValue = mine.value;
            c.learnerFractional = mine.fractional, c.learnerMillionths = mine.millionths;
            c.quorlD = quorl[i].d, c.quorlP = quorl[i].p(), c.valueIsCircles = quorl[i].tool == Tool::CIRCLE;
            c.valueInQuarters = quorl[i].tool == Tool::ELLIPSE;
        }
    }
    if (!a.equal) {
        c.plot = static_cast<long long>(a.plot) + 1;
        c.agree = static_cast<long long>(a.plot);
        c.quorlHas = a.plot < quorl.size();
        if (c.quorlHas) c.quorl = Pixel{quorl[a.plot].x, quorl[a.plot].y};
        c.learnerHas = a.entry < learner.size();
        if (c.learnerHas) {
            c.learner = list[a.entry];
            c.learnerLine = learner[a.entry].line;
        }
        summarize(program.tally, list, grid, c);
        if (c.quorlHas && wordsAt) c.reason = wordsAt(c.plot);
        diagnose(quorl, program.shapes, groups, list, grid, given, program.whole(), wordsAt, c);
    } else {
        c.agree = c.quorlPlots;
    }
    c.matched = std::move(a.matched);
    return c;
}
