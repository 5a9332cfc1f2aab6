// The point in words: the click.
#include "tools/reasons/said.h"

// Any key but "click" gives no entry, so reasonEntries leaves that word out of its list.
std::optional<ReasonEntry> explainPoint(const std::string& key, const std::string& value, const std::string&) {
    if (key == "click") return ReasonEntry{"Click", place(value)};
    return std::nullopt;
}

std::string pointSentence(const std::string&) { return "The click plots its own grid pixel."; }
