/*
 * Turns a plot's words into entries and a sentence by finding the tool row their "tool" word names
 * and calling that row's functions. The number and place helpers here are what those functions
 * format their values with. Words naming no known tool give an empty list and a general sentence.
 */
#include "tools/reasons/said.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "canvas/plot_reason.h"
#include "tools/tool_table.h"

long long numberIn(const std::string& number) {
    // strtoll sets errno on overflow but does not clear it, so an older error would otherwise turn
    // a good number into 0.
    errno = 0;
    const long long n = std::strtoll(number.c_str(), nullptr, 10);
    return errno ? 0 : n;
}

std::string minus(long long n) {
    // Negated as unsigned: the most negative number has no positive twin.
    if (n < 0) return "\u2212" + std::to_string(0ULL - static_cast<unsigned long long>(n));
    return std::to_string(n);
}

std::string minus(const std::string& number) { return minus(numberIn(number)); }

std::string change(const std::string& number) {
    const long long n = numberIn(number);
    return n > 0 ? "+" + std::to_string(n) : minus(n);
}

std::string place(const std::string& xy) {
    const size_t comma = xy.find(',');
    return comma == std::string::npos ? xy : "(" + xy.substr(0, comma) + ", " + xy.substr(comma + 1) + ")";
}

std::string levels(const std::string& rgb) {
    std::string out;
    for (char c : rgb) out += c == ',' ? std::string(", ") : std::string(1, c);
    return out;
}

std::vector<ReasonEntry> reasonEntries(const std::string& words) {
    std::vector<ReasonEntry> entries;
    const ToolRow* tool = toolNamed(reasonValue(words, "tool"));
    if (!tool) return entries;
    // Each explainer also gets the whole of words, since some entries combine several values.
    forEachReasonWord(words, [&](std::string_view key, std::string_view value) {
        if (auto entry = tool->explain(std::string(key), std::string(value), words)) entries.push_back(*entry);
    });
    return entries;
}

std::string reasonSentence(const std::string& words) {
    const ToolRow* tool = toolNamed(reasonValue(words, "tool"));
    return tool ? tool->sentence(words) : "The program plots it next.";
}
