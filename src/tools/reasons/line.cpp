// The line's walk in words: its longer axis, the decision value tested
// before each step and the step it chose; a polyline's segment and a
// rectangle's row are walks of it.
#include <string>

#include "canvas/plot_reason.h"
#include "tools/reasons/said.h"

namespace {

// Whether the walk's words say its ties step straight (the window's step diagonally).
bool tiesStraight(const std::string& words) { return reasonValue(words, "tie") == "straight"; }

std::string decided(long long d, bool straightTies) {
    if (d == 0) return straightTies ? "a tie at 0, which steps straight here" : "a tie at 0, which steps diagonally";
    return d < 0 ? "below 0, so the straight step" : "above 0, so the diagonal step";
}

// The rule as a whole, after the decision value.
std::string rule(bool straightTies) {
    return straightTies ? "below 0 or at 0, a tie, steps straight (as --tie=straight); above 0 steps diagonally"
                        : "below 0 steps straight; 0 or more, a tie included, steps diagonally";
}

}  // namespace

std::optional<ReasonEntry> explainLine(const std::string& key, const std::string& value, const std::string& words) {
    if (key == "major") return ReasonEntry{"Walks along", value + " (the longer axis), one pixel a step"};
    if (key == "d")
        return ReasonEntry{"Decision value", minus(value) + " before this step: " + decided(numberIn(value), tiesStraight(words))};
    if (key == "step") {
        const std::string by = reasonValue(words, value == "straight" ? "inc_straight" : "inc_diagonal");
        return ReasonEntry{"Step taken", value + "; d after it: " +
                                             minus(numberIn(reasonValue(words, "d")) + numberIn(by))};
    }
    if (key == "inc_straight") return ReasonEntry{"Change of d at a straight step", change(value)};
    if (key == "inc_diagonal") return ReasonEntry{"Change of d at a diagonal step", change(value)};
    if (key == "tie") return ReasonEntry{"At a tie (d = 0)", "the straight step, as this convention has it"};
    if (key == "start") return ReasonEntry{"Walked from", value == "first" ? "the point given first" : "the point given second"};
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
    if (d.empty()) {
        const std::string start = reasonValue(words, "start");
        const char* end = start == "first" ? ", the point given first" : start == "last" ? ", the point given second" : "";
        return std::string("It is where the ") + walked + " starts" + end + ": no decision chooses it.";
    }
    const bool straight = tiesStraight(words);
    return "Decision value " + minus(d) + " before this step: " + decided(numberIn(d), straight) + " (" + rule(straight) + ").";
}

std::string lineSentence(const std::string& words) { return walkSentence(words, "line"); }
std::string rectangleSentence(const std::string& words) { return walkSentence(words, "row"); }
