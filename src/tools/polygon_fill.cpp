// Scan-line polygon fill.
//
// An edge table holds the non-horizontal edges, bucketed by their lower y.
// Scan line by scan line, bottom to top, the edges whose bucket it is join
// the active edge list, those whose upper y it is leave it (an edge takes
// part in ymin <= y < ymax), and the list is kept sorted by x. Its crossings
// are paired by parity, first with second, third with fourth, and each pair
// fills from ceil(x_left) to ceil(x_right) - 1, left to right. Then every x
// moves on by 1/m. x is exact, a whole part and a fraction of the edge's
// height, so no crossing is ever rounded before a span's ends are taken.
//
// A comparison may walk with one of these rules changed (ScanLineRules), as
// a learner's usual mistake would: firstPixel, lastPixel and the edge
// table's range are where the rules are read.
//
// Window: only the canvas's scan lines are walked. A crossing left of the
// canvas (x < 0) opens or closes spans left of every pixel that can be seen,
// one beyond its right edge (x > cols) right of them. So an edge is active
// only on the scan lines where its crossing lies on the canvas; where it lies
// off it, it is only counted on its side. A polygon far larger than the
// canvas costs what the canvas shows of it, whatever its vertices.
#include "tools/polygon_fill.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "canvas/pixel_grid.h"
#include "canvas/plot_reason.h"
#include "state/program_state.h"

namespace {

using Wide = __int128;

// x on a scan line: whole + num / den, 0 <= num < den, den the edge's height.
struct ExactX {
    long long whole, num, den;
};

struct ActiveEdge {
    std::size_t number;
    long long yEnd;  // leaves the list at this scan line: its upper y, or where it leaves the canvas
    ExactX x;        // at the current scan line
    long long dx;    // 1/m = dx / x.den, also stepWhole + stepNum / x.den
    long long stepWhole, stepNum;
};

Wide floorDiv(Wide a, Wide b) {  // b > 0
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

ExactX crossingAt(const EdgeEntry& e, long long y) {
    const long long den = e.yMax - e.yMin;
    const Wide total = Wide(e.xAtYMin) * den + Wide(y - e.yMin) * e.dx;
    const Wide whole = floorDiv(total, den);
    return {static_cast<long long>(whole), static_cast<long long>(total - whole * den), den};
}

long long ceilX(const ExactX& x) { return x.whole + (x.num > 0 ? 1 : 0); }

// A span's first and last pixel: ceil(x_left) and ceil(x_right) - 1, the
// pixels whose x lies in x_left <= x < x_right; or as a rule changed says.
long long firstPixel(const ExactX& left, const ScanLineRules& rules) {
    if (rules.crossingsRounded) return left.whole + (2 * left.num >= left.den ? 1 : 0);
    return ceilX(left);
}

long long lastPixel(const ExactX& right, const ScanLineRules& rules) {
    if (rules.crossingsRounded) return right.whole + (2 * right.num >= right.den ? 1 : 0) - 1;
    if (rules.rightEndFilled) return right.whole;
    return ceilX(right) - 1;
}

// -1, 0 or 1 as a lies left of, on or right of b.
int compareX(const ExactX& a, const ExactX& b) {
    if (a.whole != b.whole) return a.whole < b.whole ? -1 : 1;
    if (a.num == 0 || b.num == 0) return (a.num > 0) - (b.num > 0);
    const Wide left = Wide(a.num) * b.den, right = Wide(b.num) * a.den;
    return (left > right) - (left < right);
}

// By x; edges through one point by 1/m, so that they stay in order above it.
bool activeOrder(const ActiveEdge& a, const ActiveEdge& b) {
    if (const int c = compareX(a.x, b.x)) return c < 0;
    const Wide slopeA = Wide(a.dx) * b.x.den, slopeB = Wide(b.dx) * a.x.den;
    if (slopeA != slopeB) return slopeA < slopeB;
    return a.number < b.number;
}

bool tableOrder(const EdgeEntry& a, const EdgeEntry& b) {
    if (a.yMin != b.yMin) return a.yMin < b.yMin;
    if (a.xAtYMin != b.xAtYMin) return a.xAtYMin < b.xAtYMin;
    const Wide slopeA = Wide(a.dx) * (b.yMax - b.yMin), slopeB = Wide(b.dx) * (a.yMax - a.yMin);
    if (slopeA != slopeB) return slopeA < slopeB;
    return a.number < b.number;
}

ActiveEdge activeFrom(const EdgeEntry& e, long long y, long long yEnd) {
    const long long den = e.yMax - e.yMin;
    const auto stepWhole = static_cast<long long>(floorDiv(e.dx, den));
    return {e.number, yEnd, crossingAt(e, y), e.dx, stepWhole, e.dx - stepWhole * den};
}

void stepToNextScanLine(ActiveEdge& e) {
    e.x.whole += e.stepWhole;
    e.x.num += e.stepNum;
    if (e.x.num >= e.x.den) {
        e.x.num -= e.x.den;
        ++e.x.whole;
    }
}

// Window: the edge table cut to the canvas. Each edge joins the list on the
// first scan line where its crossing lies on the canvas and leaves after the
// last; where it lies off the canvas it is only counted, on its side. Both
// in the order of their scan lines, so that a canvas of many scan lines
// costs nothing where no edge is.
struct Joining {
    long long y;
    ActiveEdge edge;
};

struct OffCanvasChange {
    long long y;
    bool left;  // the side the crossings lie on
    int by;
};

struct CanvasTable {
    std::vector<Joining> joining;            // by scan line
    std::vector<OffCanvasChange> offCanvas;  // by scan line
};

// 0 left of the canvas, 1 on it (0 <= x <= cols), 2 beyond it, counted the
// way the edge runs upwards, so that the rank never falls along it.
int rankAt(const EdgeEntry& e, long long y, long long cols) {
    const ExactX x = crossingAt(e, y);
    const bool left = x.whole < 0;
    const bool right = x.whole > cols || (x.whole == cols && x.num > 0);
    const int side = left ? 0 : right ? 2 : 1;
    return e.dx >= 0 ? side : 2 - side;
}

// The first scan line in lo..hi whose rank is at least `rank`; hi + 1 if none.
long long firstScanLineWithRank(const EdgeEntry& e, int rank, long long lo, long long hi, long long cols) {
    ++hi;
    while (lo < hi) {
        const long long mid = lo + (hi - lo) / 2;
        if (rankAt(e, mid, cols) >= rank) hi = mid;
        else lo = mid + 1;
    }
    return lo;
}

void countOffCanvas(CanvasTable& t, bool left, long long from, long long to) {
    if (from > to) return;
    t.offCanvas.push_back({from, left, 1});
    t.offCanvas.push_back({to + 1, left, -1});
}

CanvasTable cutToCanvas(const std::vector<EdgeEntry>& table, long long rows, long long cols, const ScanLineRules& rules) {
    CanvasTable t;
    for (const EdgeEntry& e : table) {
        // The upper vertex is not counted: ymin <= y < ymax.
        const long long top = rules.upperVertexCounted ? e.yMax : e.yMax - 1;
        const long long first = std::max(e.yMin, 0LL), last = std::min(top, rows - 1);
        if (first > last) continue;
        const long long onFrom = firstScanLineWithRank(e, 1, first, last, cols);
        const long long onTo = firstScanLineWithRank(e, 2, first, last, cols) - 1;
        countOffCanvas(t, e.dx >= 0, first, onFrom - 1);
        countOffCanvas(t, e.dx < 0, onTo + 1, last);
        if (onFrom <= onTo) t.joining.push_back({onFrom, activeFrom(e, onFrom, onTo + 1)});
    }
    std::sort(t.joining.begin(), t.joining.end(), [](const Joining& a, const Joining& b) {
        return a.y != b.y ? a.y < b.y : activeOrder(a.edge, b.edge);
    });
    std::sort(t.offCanvas.begin(), t.offCanvas.end(),
              [](const OffCanvasChange& a, const OffCanvasChange& b) { return a.y < b.y; });
    return t;
}

// The list is still sorted but where edges crossed since the last scan
// line, so an insertion sort makes one move a crossing. A polygon that
// crosses itself everywhere is sorted outright once the moves outnumber what
// that costs.
void keepSorted(std::vector<ActiveEdge>& active) {
    std::size_t movesLeft = 16 * active.size();
    for (std::size_t i = 1; i < active.size(); ++i) {
        const ActiveEdge e = active[i];
        std::size_t j = i;
        for (; j > 0 && activeOrder(e, active[j - 1]); --j) {
            if (movesLeft-- == 0) {
                active[j] = e;
                std::sort(active.begin(), active.end(), activeOrder);
                return;
            }
            active[j] = active[j - 1];
        }
        active[j] = e;
    }
}

// An edge leaves on the scan line after its last (its upper y, its upper
// vertex not counted). The others keep their order.
void leaveActive(std::vector<ActiveEdge>& active, long long y, std::vector<std::size_t>& left) {
    std::size_t kept = 0;
    for (const ActiveEdge& e : active) {
        if (e.yEnd == y) left.push_back(e.number);
        else active[kept++] = e;
    }
    active.resize(kept);
}

// The scan line's bucket of the edge table joins the list, sorted among the
// others.
void joinActive(std::vector<ActiveEdge>& active, const std::vector<Joining>& joining, std::size_t& next, long long y,
                std::vector<std::size_t>& joined) {
    const auto middle = static_cast<std::ptrdiff_t>(active.size());
    for (; next < joining.size() && joining[next].y == y; ++next) {
        active.push_back(joining[next].edge);
        joined.push_back(joining[next].edge.number);
    }
    std::inplace_merge(active.begin(), active.begin() + middle, active.end(), activeOrder);
}

// The reasons' words. -------------------------------------------------------

std::string wideText(Wide v) {
    if (v < 0) return "-" + wideText(-v);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    } while (v > 0);
    return digits;
}

// Exact, as a whole number or a fraction in lowest terms: 7, 22/3, -5/2.
std::string exactText(const ExactX& x) {
    if (x.num == 0) return std::to_string(x.whole);
    const long long g = std::gcd(x.num, x.den);
    return wideText(Wide(x.whole) * (x.den / g) + x.num / g) + "/" + std::to_string(x.den / g);
}

// A list a reason can carry however many edges there are: the first few,
// then how many more.
constexpr std::size_t LISTED = 16;

template <class Item>
std::string listText(const std::vector<Item>& items, std::string (*text)(const Item&), const char* between = ",") {
    if (items.empty()) return "none";
    std::string out;
    for (std::size_t i = 0; i < items.size() && i < LISTED; ++i) out += (i ? between : "") + text(items[i]);
    if (items.size() > LISTED) out += between + ("+" + std::to_string(items.size() - LISTED));
    return out;
}

std::string numberText(const std::size_t& n) { return std::to_string(n); }
std::string activeText(const ActiveEdge& e) { return std::to_string(e.number) + ":" + exactText(e.x); }

std::string vertexText(const Vertex& v) { return std::to_string(v.x) + "," + std::to_string(v.y); }

// An edge table's entry: edge, ymin, ymax, x at ymin, 1/m in lowest terms.
std::string entryText(const EdgeEntry& e) {
    const long long dy = e.yMax - e.yMin, g = std::gcd(e.dx, dy);
    const std::string inverseSlope = dy / g == 1 ? std::to_string(e.dx / g)
                                                 : std::to_string(e.dx / g) + "/" + std::to_string(dy / g);
    return std::to_string(e.number) + ":" + std::to_string(e.yMin) + ":" + std::to_string(e.yMax) + ":" +
           std::to_string(e.xAtYMin) + ":" + inverseSlope;
}

// What every plot's reasons carry of the polygon itself, so that any one
// of them tells its outline and its edge table.
struct PolygonWords {
    const std::vector<Vertex>& vertices;
    std::string words;  // built at the first explained plot
};

const std::string& polygonWords(PolygonWords& polygon) {
    if (polygon.words.empty())
        polygon.words = reasonWord("vertices", listText(polygon.vertices, vertexText, ";")) +
                        reasonWord("table", listText(edgeTable(polygon.vertices), entryText));
    return polygon.words;
}

// What a scan line's reasons share: its active edges with their x, and the
// edges that joined and left the list there.
struct ScanLine {
    long long y;
    const ScanLineRules& rules;
    const std::vector<ActiveEdge>& active;
    std::vector<std::size_t> joined, left;
    bool leftOdd;      // an odd number of crossings left of the canvas
    bool rightBeyond;  // a crossing beyond its right edge
    PolygonWords& polygon;
    std::string words;  // built at its first explained plot
};

const std::string& scanLineWords(ScanLine& line) {
    if (line.words.empty())
        line.words = reasonWord("scan", line.y) + reasonWord("active", listText(line.active, activeText)) +
                     reasonWord("joins", listText(line.joined, numberText)) +
                     reasonWord("leaves", listText(line.left, numberText));
    return line.words;
}

// A span's ends are its pair's crossings; "outside" where the crossing lies
// off the canvas, left of it or beyond its right edge.
std::string endText(const ActiveEdge* e) { return e ? exactText(e->x) : "outside"; }

// The algorithm. ------------------------------------------------------------

// One span, from ceil(x_left) to ceil(x_right) - 1, cut to the canvas.
void fillSpan(ScanLine& line, int pair, const ActiveEdge* from, const ActiveEdge* to, long long cols, Color color) {
    const long long first = from ? std::max(0LL, firstPixel(from->x, line.rules)) : 0;
    const long long last = to ? std::min(cols - 1, lastPixel(to->x, line.rules)) : cols - 1;
    for (long long x = first; x <= last; ++x) {
        if (reasonsWanted())
            explainNextPlot("polygon", scanLineWords(line) + reasonWord("pair", pair) +
                                           reasonWord("span", endText(from) + ".." + endText(to)) +
                                           reasonWord("pixels", std::to_string(first) + ".." + std::to_string(last)) +
                                           polygonWords(line.polygon));
        setPixel(static_cast<int>(x), static_cast<int>(line.y), color);
    }
}

// The crossings paired by parity, first with second, third with fourth.
// Window: off the canvas only the parity of the crossings left of it counts,
// and whether one lies beyond its right edge: one "outside" crossing stands
// for each side.
void fillSpans(ScanLine& line, long long cols, Color color) {
    const std::vector<ActiveEdge>& active = line.active;
    const std::size_t before = line.leftOdd ? 1 : 0;
    const std::size_t count = before + active.size() + (line.rightBeyond ? 1 : 0);
    const auto crossing = [&](std::size_t k) -> const ActiveEdge* {
        return k >= before && k - before < active.size() ? &active[k - before] : nullptr;
    };
    int pair = 1;
    for (std::size_t k = 0; k + 1 < count; k += 2, ++pair) fillSpan(line, pair, crossing(k), crossing(k + 1), cols, color);
}

}  // namespace

std::vector<EdgeEntry> edgeTable(const std::vector<Vertex>& vertices, const ScanLineRules& rules) {
    std::vector<EdgeEntry> table;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vertex low = vertices[i], high = vertices[(i + 1) % vertices.size()];
        if (low.y == high.y) {  // a horizontal edge takes no part
            if (rules.horizontalEdgesTaken)
                for (const Vertex end : {low, high}) table.push_back({i + 1, end.y, end.y + 1LL, end.x, 0});
            continue;
        }
        if (high.y < low.y) std::swap(low, high);
        table.push_back({i + 1, low.y, high.y, low.x, static_cast<long long>(high.x) - low.x});
    }
    std::sort(table.begin(), table.end(), tableOrder);
    return table;
}

void fillPolygon(const std::vector<Vertex>& vertices, const ScanLineRules& rules) {
    if (vertices.size() < 3) return;
    const long long rows = visibleRows(), cols = visibleCols();
    if (rows == 0 || cols == 0) return;
    CanvasTable table = cutToCanvas(edgeTable(vertices, rules), rows, cols, rules);

    const Color color = programState.currentColor;
    PolygonWords polygon{vertices, {}};
    std::vector<ActiveEdge> active;
    std::size_t nextJoin = 0, nextChange = 0;
    long long leftOfCanvas = 0, rightOfCanvas = 0;
    // Window: scan lines on which no edge is active, nor any left of the
    // canvas, fill nothing and are passed over.
    const auto nextBusyScanLine = [&]() {
        long long y = rows;
        if (nextJoin < table.joining.size()) y = std::min(y, table.joining[nextJoin].y);
        if (nextChange < table.offCanvas.size()) y = std::min(y, table.offCanvas[nextChange].y);
        return y;
    };
    for (long long y = nextBusyScanLine(); y < rows;) {
        for (; nextChange < table.offCanvas.size() && table.offCanvas[nextChange].y == y; ++nextChange)
            (table.offCanvas[nextChange].left ? leftOfCanvas : rightOfCanvas) += table.offCanvas[nextChange].by;
        ScanLine line{y, rules, active, {}, {}, leftOfCanvas % 2 == 1, rightOfCanvas > 0, polygon, {}};
        leaveActive(active, y, line.left);
        keepSorted(active);
        joinActive(active, table.joining, nextJoin, y, line.joined);
        fillSpans(line, cols, color);
        for (ActiveEdge& e : active) stepToNextScanLine(e);
        y = active.empty() && !line.leftOdd ? nextBusyScanLine() : y + 1;
    }
}
