// The ellipse's walk in words: its radii, the region it is in, the decision
// value tested for the step and the step it chose, which of the four
// symmetric points the plot is, and the two terms the regions compare.
#include <string>

#include "canvas/plot_reason.h"
#include "tools/ellipse_points.h"
#include "tools/reasons/said.h"

namespace {

// A decimal as the page writes it, its minus sign one of its own (−17.75):
// the values are exact quarters, and may pass 64 bits, so they stay text.
std::string signedText(const std::string& number) {
    return !number.empty() && number[0] == '-' ? "\u2212" + number.substr(1) : number;
}

bool negative(const std::string& number) { return !number.empty() && number[0] == '-'; }
bool zero(const std::string& number) { return number.find_first_not_of("-0.") == std::string::npos; }

std::string pointName(const std::string& point) {
    const long long n = numberIn(point);
    return n >= 1 && n <= 4 ? ELLIPSE_POINTS[n - 1].name : "?";
}

// What the tested value chose, in its region's rule.
std::string chose(const std::string& words) {
    const std::string p = reasonValue(words, "p");
    if (reasonValue(words, "region") == "1")
        return negative(p) ? "below 0, so x only" : "0 or more, so x and down one";
    return negative(p) || zero(p) ? "0 or less, so x and down one" : "above 0, so down only";
}

std::string stepText(const std::string& step) {
    if (step == "right") return "right: x only";
    if (step == "down") return "down: y only";
    return "diagonal: x and down one";
}

}  // namespace

std::optional<ReasonEntry> explainEllipse(const std::string& key, const std::string& value, const std::string& words) {
    if (key == "rx") return ReasonEntry{"Radii", "rx = " + value + ", ry = " + reasonValue(words, "ry")};
    if (key == "region") {
        if (value == "axis") return ReasonEntry{"Region", "none: an ellipse without height is its axis, walked out to rx"};
        return ReasonEntry{"Region", value == "1" ? "1: x steps while 2ry²x < 2rx²y" : "2: y steps down to 0"};
    }
    if (key == "k") return ReasonEntry{"Decision", "k = " + value + " of region " + reasonValue(words, "region")};
    if (key == "p") return ReasonEntry{"Decision value", "p = " + signedText(value) + " before this step: " + chose(words)};
    if (key == "step") return ReasonEntry{"Step taken", stepText(value)};
    if (key == "x") return ReasonEntry{"Step (x, y)", "(" + value + ", " + reasonValue(words, "y") + ")"};
    if (key == "two_ry2_x") return ReasonEntry{"2ry²x", value};
    if (key == "two_rx2_y") return ReasonEntry{"2rx²y", value + " (region 2 begins once 2ry²x ≥ 2rx²y)"};
    if (key == "point") return ReasonEntry{"Symmetric point", value + " of 4: " + pointName(value)};
    return std::nullopt;
}

std::string ellipseSentence(const std::string& words) {
    const std::string point = reasonValue(words, "point");
    const std::string plots = "the step (x, y) = (" + reasonValue(words, "x") + ", " + reasonValue(words, "y") +
                              ") plots its symmetric point " + point + " of 4, " + pointName(point);
    const std::string region = reasonValue(words, "region");
    if (region == "axis") return "An ellipse without height is its axis: " + plots + "; nothing is decided.";
    if (reasonValue(words, "p").empty()) return "It is where the ellipse starts, at (0, ry): " + plots + ".";
    return "Region " + region + ", decision k = " + reasonValue(words, "k") + ": p = " +
           signedText(reasonValue(words, "p")) + " before this step is " + chose(words) + "; " + plots + ".";
}
