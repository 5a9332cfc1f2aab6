/*
 * Puts a finished Comparison into English sentences, reading its fields and changing nothing.
 * verdictLine gives the one-line result; explanation builds the lines after it, from the first
 * difference through the values and pixel lists to the diagnoses. The helpers before them write
 * pixels, counts and decision values, so that both functions word them alike.
 */
#include "compare/report.h"

#include <cstdlib>

#include "compare/quorl_plots.h"
#include "tools/reasons/said.h"

namespace {

std::string pixel(Pixel p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// count is the full number and pixels may hold just the first of them: with 5 pixels and a count
// of 12 the text ends in ", ... (12 in all)".
std::string firstFew(const std::vector<Pixel>& pixels, long long count) {
    std::string text;
    for (const Pixel& p : pixels) text += (text.empty() ? "" : ", ") + pixel(p);
    if (count > static_cast<long long>(pixels.size())) text += ", ... (" + std::to_string(count) + " in all)";
    return text;
}

std::string plots(long long n) { return std::to_string(n) + (n == 1 ? " plot" : " plots"); }

// n / parts exactly as a decimal ("−17.75"), parts dividing 10^digits.
std::string decimal(long long n, long long parts, int digits) {
    // Negated as unsigned, because the lowest long long has no positive counterpart.
    const unsigned long long size = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    unsigned long long scale = 1;
    for (int i = 0; i < digits; ++i) scale *= 10;
    // For n = -71, parts = 4 and digits = 2, the remainder 3 gives 3 * 100 / 4 = 75 and the whole
    // part is 17.
    std::string fraction = std::to_string(size % static_cast<unsigned long long>(parts) * scale /
                                          static_cast<unsigned long long>(parts));
    // Leading zeros are lost in to_string and must be put back: 1050000 millionths leave "50000",
    // padded to "050000" and then trimmed to "05", for 1.05. The remainder is less than parts, so
    // fraction is not longer than digits.
    fraction = std::string(static_cast<size_t>(digits) - fraction.size(), '0') + fraction;
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return (n < 0 ? "\u2212" : "") + std::to_string(size / static_cast<unsigned long long>(parts)) +
           (fraction.empty() ? "" : "." + fraction);
}

// The learner's value and quorl's, as each was written.
std::string theirValue(const Comparison& c) {
    return c.learnerFractional ? decimal(c.learnerMillionths, 1000000, 6) : minus(c.learnerValue);
}
std::string quorlsValue(const Comparison& c) {
    if (c.valueInQuarters) return "p = " + decimal(c.quorlD, 4, 2);
    return minus(c.quorlD) + (c.valueIsCircles ? " (p = " + minus(c.quorlP) + ")" : "");
}

}  // namespace

std::string verdictLine(const std::string& name, const Comparison& c) {
    if (c.same) return name + ": the same as quorl's plotting (" + plots(c.quorlPlots) + ")";
    return name + ": differs at plot " + std::to_string(c.plot);
}

std::vector<std::string> explanation(const Comparison& c) {
    std::vector<std::string> lines;
    if (c.same) {
        // The pixels can all agree while a decision value does not, so this case may still give
        // one line; otherwise the result is empty.
        if (c.valueDiffers)
            lines.push_back("Every pixel is quorl's, but at plot " + std::to_string(c.valuePlot) + " your decision value is " +
                            theirValue(c) + " (line " + std::to_string(c.valueLine) + "); quorl's is " + quorlsValue(c) + ".");
        return lines;
    }
    const std::string k = std::to_string(c.plot);
    // The last of the three branches takes it that the learner has a pixel when quorl has none,
    // since a difference needs at least one of them.
    if (c.quorlHas && c.learnerHas)
        lines.push_back("Plot " + k + ": quorl plots " + pixel(c.quorl) + "; yours is " + pixel(c.learner) + " (line " +
                        std::to_string(c.learnerLine) + ").");
    else if (c.quorlHas)
        lines.push_back("Plot " + k + ": quorl plots " + pixel(c.quorl) + "; your list has ended, after " +
                        std::to_string(c.learnerPixels) + (c.learnerPixels == 1 ? " pixel." : " pixels."));
    else
        lines.push_back("Plot " + k + ": quorl plots nothing more (it makes " + plots(c.quorlPlots) + "); yours goes on with " +
                        pixel(c.learner) + " (line " + std::to_string(c.learnerLine) + ").");
    // Needs quorl's plot as well as a reason: where quorl has stopped there is no plot to explain.
    if (c.quorlHas && !c.reason.empty()) lines.push_back("Why quorl plots " + pixel(c.quorl) + ": " + reasonSentence(c.reason));
    // The values have their own plot number, which need not be that of the first differing pixel.
    if (c.valueDiffers)
        lines.push_back("Your first decision value that differs is at plot " + std::to_string(c.valuePlot) + ": " +
                        theirValue(c) + " (line " + std::to_string(c.valueLine) + "); quorl's is " + quorlsValue(c) + ".");
    lines.push_back(c.agree == 0 ? "No plot agrees before it." : c.agree == 1 ? "1 plot agrees before it." : std::to_string(c.agree) + " plots agree before it.");
    // The test is on the full count, and firstFew shortens the list, so a long one still ends with
    // its true size.
    if (c.onlyLearnerCount) lines.push_back("Only in yours: " + firstFew(c.onlyLearner, c.onlyLearnerCount) + ".");
    if (c.onlyQuorlCount) lines.push_back("Only in quorl's: " + firstFew(c.onlyQuorl, c.onlyQuorlCount) + ".");
    if (c.repeatedCount) lines.push_back("Listed more often than quorl plots them: " + firstFew(c.repeated, c.repeatedCount) + ".");
    for (const std::string& diagnosis : c.diagnoses) lines.push_back(diagnosis);
    return lines;
}
