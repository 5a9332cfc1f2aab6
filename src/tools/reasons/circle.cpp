// The circle's passes in words: the pass, its decision value, which of the
// eight symmetric points the plot is, and whether y moves after it.
#include "canvas/plot_reason.h"
#include "tools/circle_points.h"
#include "tools/reasons/said.h"

namespace {

// The point's name as handouts write it, for a point numbered 1 to 8.
std::string pointName(const std::string& point) {
    // Text that is not a number, or is too large for 64 bits, comes back from numberIn as 0. The
    // range test then gives "?" and CIRCLE_POINTS is never indexed outside its eight entries;
    // point 1 is entry 0.
    const long long n = numberIn(point);
    return n >= 1 && n <= 8 ? CIRCLE_POINTS[n - 1].name : "?";
}

}  // namespace

// The sign of p alone settles the answer except at p = 0, where a "tie" word of "straight" keeps y
// and anything else, a missing word included, moves it down.
std::string whatPDecides(long long p, const std::string& words) {
    const bool keeps = reasonValue(words, "tie") == "straight";
    if (p == 0)
        return keeps ? "p = 0, a tie, so y stays for the next pass (as --tie=straight)"
                     : "p = 0, a tie, so y moves down for the next pass (the window's rule at a tie)";
    return p < 0 ? "below 0, so y stays for the next pass" : "above 0, so y moves down for the next pass";
}

std::optional<ReasonEntry> explainCircle(const std::string& key, const std::string& value, const std::string& words) {
    if (key == "x") return ReasonEntry{"Pass x", value};
    if (key == "y") return ReasonEntry{"Pass y", value};
    // d and p are one decision in two scales: p = -3 goes with d = -5, and a tie at p = 0 with d =
    // 1, so a tie must be looked for in p and not in d.
    if (key == "d") return ReasonEntry{"Decision value", minus(value) + " (before this pass's update)"};
    if (key == "p") return ReasonEntry{"In handouts", "p = " + minus(value) + " (d = 2p + 1)"};
    if (key == "point")
        return ReasonEntry{"Symmetric point", value + " of 8: " + pointName(value) + ", with x = " +
                                                  reasonValue(words, "x") + ", y = " + reasonValue(words, "y")};
    if (key == "moves_y") return ReasonEntry{"Moves y after this pass", value};
    if (key == "tie") return ReasonEntry{"At a tie (p = 0)", "y stays, as this convention has it"};
    return std::nullopt;
}

// The words need a numeric p: numberIn reads an empty one as 0, which whatPDecides would word as a
// tie.
std::string circleSentence(const std::string& words) {
    const long long p = numberIn(reasonValue(words, "p"));
    const std::string point = reasonValue(words, "point");
    return "The pass (x, y) = (" + reasonValue(words, "x") + ", " + reasonValue(words, "y") +
           ") plots its symmetric point " + std::to_string(numberIn(point)) + " of 8, " + pointName(point) +
           "; decision value " + minus(reasonValue(words, "d")) + " (p = " + minus(p) + "): " + whatPDecides(p, words) + ".";
}
