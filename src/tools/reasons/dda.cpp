// The DDA line's walk in words: the step, x and y before rounding, the
// pixel they round to, and the increments every step adds.
#include <string>

#include "canvas/plot_reason.h"
#include "tools/reasons/said.h"

namespace {

// An exact value as the page writes it: "−0.5", "31/3".
std::string signedText(const std::string& number) {
    return !number.empty() && number[0] == '-' ? "\u2212" + number.substr(1) : number;
}

}  // namespace

std::optional<ReasonEntry> explainDda(const std::string& key, const std::string& value, const std::string& words) {
    if (key == "i") return ReasonEntry{"Step", value + " of " + reasonValue(words, "steps") + ", from the first point given"};
    if (key == "steps") return ReasonEntry{"Steps", "max(|dx|, |dy|) = " + value};
    if (key == "x") return ReasonEntry{"x before rounding", signedText(value) + ", to the nearest: ⌊x + ½⌋"};
    if (key == "y") return ReasonEntry{"y before rounding", signedText(value) + ", to the nearest: ⌊y + ½⌋"};
    if (key == "x_inc") return ReasonEntry{"x increment", "dx/steps = " + signedText(value)};
    if (key == "y_inc") return ReasonEntry{"y increment", "dy/steps = " + signedText(value)};
    if (key == "from") return ReasonEntry{"Line", "from " + place(value) + " to " + place(reasonValue(words, "to"))};
    return std::nullopt;
}

std::string ddaSentence(const std::string& words) {
    return "Step " + reasonValue(words, "i") + " of " + reasonValue(words, "steps") + " from the first point given: x = " +
           signedText(reasonValue(words, "x")) + " and y = " + signedText(reasonValue(words, "y")) +
           " before rounding, each to the nearest whole number (⌊v + ½⌋, so a half rounds up).";
}
