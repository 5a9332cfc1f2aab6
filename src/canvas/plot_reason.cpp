/*
 * Builds the words that explain a plot and passes them to a single listener, with the listener,
 * filter and context held as globals. A tool joins reasonWord pieces for its next plot, and
 * explainNextPlot puts the current context or the tool's name in front.
 */
#include "canvas/plot_reason.h"

#include "state/program_state.h"

ReasonListener reasonListener = nullptr;
ReasonFilter reasonFilter = nullptr;
bool reasonTracking = false;
static std::string context;

// Both are replaced together, so leaving out the filter drops an earlier one.
void setReasonListener(ReasonListener listener, ReasonFilter filter) {
    reasonListener = listener;
    reasonFilter = filter;
}

SourcePlace plotPlace;

std::string placeWord() { return std::string(" src=") + plotPlace.file + ":" + std::to_string(plotPlace.line); }

void setReasonContext(const std::string& words) { context = words; }

void explainNextPlot(const char* tool, const std::string& words) {
    // The filter is not asked here, only in reasonsWanted(). The words bring their own leading
    // space: "tool=line" and " d=-3" give "tool=line d=-3".
    if (reasonListener) reasonListener((context.empty() ? std::string("tool=") + tool : context) + words);
}

std::string reasonWord(const char* key, long long value) { return reasonWord(key, std::to_string(value)); }

std::string reasonWord(const char* key, const std::string& value) { return std::string(" ") + key + "=" + value; }

std::string reasonValue(std::string_view words, std::string_view key) {
    std::string_view found;
    bool seen = false;
    forEachReasonWord(words, [&](std::string_view k, std::string_view value) {
        // The first match wins: key d in "d=1 d=2" gives "1".
        if (!seen && k == key) found = value, seen = true;
    });
    return std::string(found);
}

std::string tieWord() { return programState.convention.tie == TieRule::STRAIGHT ? reasonWord("tie", "straight") : ""; }

std::string startWord() {
    switch (programState.convention.start) {
        case LineStart::FIRST: return reasonWord("start", "first");
        case LineStart::LAST: return reasonWord("start", "last");
        case LineStart::LEFT: break;
    }
    return "";
}
