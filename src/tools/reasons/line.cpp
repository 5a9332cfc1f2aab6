// The line's walk in words: its longer axis, the decision value tested
// before each step and the step it chose; a polyline's segment and a
// rectangle's row are walks of it.
#include <string>

#include "canvas/plot_reason.h"
#include "tools/reasons/said.h"

namespace {

std::string decided(long long d) {
    return d < 0 ? "below 0, so the straight step" : d == 0 ? "a tie at 0, which steps diagonally" : "above 0, so the diagonal step";
}

}  // namespace

std::optional<ReasonEntry> explainLine(const std::string& key, const std::string& value, const std::string& words) {
    if (key == "major") return ReasonEntry{"Walks along", value + " (the longer axis), one pixel a step"};
    if (key == "d") return ReasonEntry{"Decision value", minus(value) + " before this step: " + decided(numberIn(value))};
    if (key == "step") {
        const std::string by = reasonValue(words, value == "straight" ? "inc_straight" : "inc_diagonal");
        return ReasonEntry{"Step taken", value + "; d after it: " +
                                             minus(numberIn(reasonValue(words, "d")) + numberIn(by))};
    }
    if (key == "inc_straight") return ReasonEntry{"Change of d at a straight step", change(value)};
    if (key == "inc_diagonal") return ReasonEntry{"Change of d at a diagonal step", change(value)};
    return std::nullopt;
}

std::optional<ReasonEntry> explainPolyline(const std::string& key, const std::string& value, const std::string& words) {
    if (key == "from") return ReasonEntry{"Segment", "from " + place(value) + " to " + place(reasonValue(words, "to"))};
    return explainLine(key, value, words);
}

std::optional<ReasonEntry> explainRectangle(const std::string& key, const std::string& value, const std::string& words) {
    if (key == "row") return ReasonEntry{"Row", value};
    return explainLine(key, value, words);
}

// The walk of a line, or of a rectangle's row (what starts there).
static std::string walkSentence(const std::string& words, const char* walked) {
    const std::string d = reasonValue(words, "d");
    if (d.empty()) return std::string("It is where the ") + walked + " starts: no decision chooses it.";
    return "Decision value " + minus(d) + " before this step: " + decided(numberIn(d)) +
           " (below 0 steps straight; 0 or more, a tie included, steps diagonally).";
}

std::string lineSentence(const std::string& words) { return walkSentence(words, "line"); }
std::string rectangleSentence(const std::string& words) { return walkSentence(words, "row"); }
