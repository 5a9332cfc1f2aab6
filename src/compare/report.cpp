#include "compare/report.h"

#include <cstdlib>

#include "compare/quorl_plots.h"
#include "tools/circle_points.h"

namespace {

// A whole number as the page writes it: one minus sign, −6.
std::string num(long long n) { return n < 0 ? "\u2212" + std::to_string(-n) : std::to_string(n); }
std::string num(const std::string& words, const char* key) { return num(std::strtoll(wordOf(words, key).c_str(), nullptr, 10)); }

std::string pixel(Pixel p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }
std::string place(const std::string& xy) {
    const size_t comma = xy.find(',');
    return comma == std::string::npos ? xy : "(" + xy.substr(0, comma) + ", " + xy.substr(comma + 1) + ")";
}

std::string firstFew(const std::vector<Pixel>& pixels, long long count) {
    std::string text;
    for (const Pixel& p : pixels) text += (text.empty() ? "" : ", ") + pixel(p);
    if (count > static_cast<long long>(pixels.size())) text += ", ... (" + std::to_string(count) + " in all)";
    return text;
}

std::string plots(long long n) { return std::to_string(n) + (n == 1 ? " plot" : " plots"); }

}  // namespace

std::string reasonSentence(const std::string& words) {
    const std::string tool = wordOf(words, "tool");
    const std::string d = wordOf(words, "d");
    if (tool == "line" || tool == "polyline" || tool == "rectangle") {
        if (d.empty()) return std::string("It is where the ") + (tool == "rectangle" ? "row" : "line") +
                              " starts: no decision chooses it.";
        const long long value = std::strtoll(d.c_str(), nullptr, 10);
        return "Decision value " + num(value) + " before this step: " +
               (value < 0 ? "below 0, so the straight step"
                          : value == 0 ? "a tie at 0, which steps diagonally" : "above 0, so the diagonal step") +
               " (below 0 steps straight; 0 or more, a tie included, steps diagonally).";
    }
    if (tool == "circle") {
        const long long value = std::strtoll(d.c_str(), nullptr, 10);
        const int point = std::atoi(wordOf(words, "point").c_str());
        return "The pass (x, y) = (" + wordOf(words, "x") + ", " + wordOf(words, "y") + ") plots its symmetric point " +
               std::to_string(point) + " of 8, " + (point >= 1 && point <= 8 ? CIRCLE_POINTS[point - 1].name : "?") +
               "; decision value " + num(value) + " (p = " + num(words, "p") + "): " +
               (value < 0 ? "below 0, so y stays for the next pass" : "0 or more, so y moves down for the next pass") +
               " (a tie at 0 moves y down).";
    }
    if (tool == "fill") {
        const std::string run = wordOf(words, "run");
        return run.empty() ? "The seed " + place(wordOf(words, "seed")) + " is taken from the stack, the last one pushed."
                           : "The run grows to the " + run + " of the seed " + place(wordOf(words, "seed")) + ".";
    }
    if (tool == "point") return "The click plots its own grid pixel.";
    if (tool == "airbrush") return "The airbrush visits the columns from the left, each from the bottom up.";
    return "The program plots it next.";
}

std::string verdictLine(const std::string& name, const Comparison& c) {
    if (c.same) return name + ": the same as quorl's plotting (" + plots(c.quorlPlots) + ")";
    return name + ": differs at plot " + std::to_string(c.plot);
}

std::vector<std::string> explanation(const Comparison& c) {
    std::vector<std::string> lines;
    if (c.same) {
        if (c.valueDiffers)
            lines.push_back("Every pixel is quorl's, but at plot " + std::to_string(c.valuePlot) + " your decision value is " +
                            num(c.learnerValue) + " (line " + std::to_string(c.valueLine) + "); quorl's is " +
                            num(c.quorlD) + (c.valueIsCircles ? " (p = " + num(c.quorlP) + ")" : "") + ".");
        return lines;
    }
    const std::string k = std::to_string(c.plot);
    if (c.quorlHas && c.learnerHas)
        lines.push_back("Plot " + k + ": quorl plots " + pixel(c.quorl) + "; yours is " + pixel(c.learner) + " (line " +
                        std::to_string(c.learnerLine) + ").");
    else if (c.quorlHas)
        lines.push_back("Plot " + k + ": quorl plots " + pixel(c.quorl) + "; your list has ended, after " +
                        std::to_string(c.learnerPixels) + (c.learnerPixels == 1 ? " pixel." : " pixels."));
    else
        lines.push_back("Plot " + k + ": quorl plots nothing more (it makes " + plots(c.quorlPlots) + "); yours goes on with " +
                        pixel(c.learner) + " (line " + std::to_string(c.learnerLine) + ").");
    if (c.quorlHas && !c.reason.empty()) lines.push_back("Why quorl plots " + pixel(c.quorl) + ": " + reasonSentence(c.reason));
    if (c.valueDiffers)
        lines.push_back("Your first decision value that differs is at plot " + std::to_string(c.valuePlot) + ": " +
                        num(c.learnerValue) + " (line " + std::to_string(c.valueLine) + "); quorl's is " + num(c.quorlD) +
                        (c.valueIsCircles ? " (p = " + num(c.quorlP) + ")" : "") + ".");
    lines.push_back(c.agree == 0 ? "No plot agrees before it." : c.agree == 1 ? "1 plot agrees before it." : std::to_string(c.agree) + " plots agree before it.");
    if (c.onlyLearnerCount) lines.push_back("Only in yours: " + firstFew(c.onlyLearner, c.onlyLearnerCount) + ".");
    if (c.onlyQuorlCount) lines.push_back("Only in quorl's: " + firstFew(c.onlyQuorl, c.onlyQuorlCount) + ".");
    if (c.repeatedCount) lines.push_back("Listed more often than quorl plots them: " + firstFew(c.repeated, c.repeatedCount) + ".");
    for (const std::string& diagnosis : c.diagnoses) lines.push_back(diagnosis);
    return lines;
}
