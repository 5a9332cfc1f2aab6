#pragma once

#include <optional>
#include <string>
#include <vector>

// What the tools' reasons say in a learner's words, from the "key=value"
// words of a plot (canvas/plot_reason.h): the Reason panel's entries and
// the sentence a comparison gives. Each tool words its own, in its own
// file here; its row of the tool table points at them.

struct ReasonEntry {
    std::string term, value;
};

// A tool's wording of one of its words (key=value, among all of them), or
// none for a word the learner is not shown.
using ReasonExplainer = std::optional<ReasonEntry> (*)(const std::string& key, const std::string& value,
                                                       const std::string& words);
// Why the tool plotted there, in a sentence.
using ReasonSentence = std::string (*)(const std::string& words);

// The entries for a plot's words, in the order of its words; none for words
// of no known tool.
std::vector<ReasonEntry> reasonEntries(const std::string& words);

// Why the plot was made, as the comparison and the page say it.
std::string reasonSentence(const std::string& words);

// Numbers and places as the page writes them: one minus sign (−6), a
// change with its sign (+4), a grid pixel "x,y" as (x, y), a colour "r,g,b"
// as r, g, b.
std::string minus(long long n);
std::string minus(const std::string& number);
std::string change(const std::string& number);
std::string place(const std::string& xy);
std::string levels(const std::string& rgb);
long long numberIn(const std::string& number);

// The line's own, which a polyline's segments and a rectangle's rows share.
std::optional<ReasonEntry> explainLine(const std::string& key, const std::string& value, const std::string& words);
std::optional<ReasonEntry> explainPolyline(const std::string& key, const std::string& value, const std::string& words);
std::optional<ReasonEntry> explainRectangle(const std::string& key, const std::string& value, const std::string& words);
std::string lineSentence(const std::string& words);
std::string rectangleSentence(const std::string& words);
std::optional<ReasonEntry> explainCircle(const std::string& key, const std::string& value, const std::string& words);
std::string circleSentence(const std::string& words);
// What a circle's pass does with its p, the convention of its words followed.
std::string whatPDecides(long long p, const std::string& words);
std::optional<ReasonEntry> explainFill(const std::string& key, const std::string& value, const std::string& words);
std::string fillSentence(const std::string& words);
std::optional<ReasonEntry> explainAirbrush(const std::string& key, const std::string& value, const std::string& words);
std::string airbrushSentence(const std::string& words);
std::optional<ReasonEntry> explainEllipse(const std::string& key, const std::string& value, const std::string& words);
std::string ellipseSentence(const std::string& words);
std::optional<ReasonEntry> explainDda(const std::string& key, const std::string& value, const std::string& words);
std::string ddaSentence(const std::string& words);
std::optional<ReasonEntry> explainPoint(const std::string& key, const std::string& value, const std::string& words);
std::string pointSentence(const std::string& words);
