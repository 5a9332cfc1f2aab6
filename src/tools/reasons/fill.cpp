// The flood fill in words: the seed taken from the stack, or the run grown
// from it, and what the stack holds.
#include <algorithm>

#include "canvas/plot_reason.h"
#include "tools/reasons/said.h"

std::optional<ReasonEntry> explainFill(const std::string& key, const std::string& value, const std::string&) {
    if (key == "seed") return ReasonEntry{"Seed", place(value)};
    if (key == "run") return ReasonEntry{"Run grows", "to the " + value + " of the seed"};
    if (key == "replaced") return ReasonEntry{"Colour replaced", levels(value)};
    if (key == "waiting") return ReasonEntry{"Seeds waiting", value};
    if (key == "pushed") {
        if (value == "none") return ReasonEntry{"Pushed by the run before", "none"};
        std::string pixels;
        // Splits "x,y;x,y" at its semicolons. For "3,4;5,6" the first turn takes "3,4" and sets at
        // to 4; the second finds no semicolon, so min turns npos into the length 7, takes "5,6"
        // and sets at to 8, which ends the loop. Without min, end + 1 would wrap to 0 and the loop
        // would start over.
        for (size_t at = 0; at <= value.size();) {
            const size_t end = std::min(value.find(';', at), value.size());
            pixels += (pixels.empty() ? "" : " ") + place(value.substr(at, end - at));
            at = end + 1;
        }
        return ReasonEntry{"Pushed by the run before", pixels};
    }
    return std::nullopt;
}

// An empty run means the plot is the seed itself; otherwise the run's value is the direction it
// grows in.
std::string fillSentence(const std::string& words) {
    const std::string run = reasonValue(words, "run"), seed = place(reasonValue(words, "seed"));
    return run.empty() ? "The seed " + seed + " is taken from the stack, the last one pushed."
                       : "The run grows to the " + run + " of the seed " + seed + ".";
}
