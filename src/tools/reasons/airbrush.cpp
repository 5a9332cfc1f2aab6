// The airbrush in words: how far the pixel lies from the centre, the
// brush's weight there, and the colours read and written.
#include "canvas/plot_reason.h"
#include "tools/reasons/said.h"
#include "tools/tools.h"

std::optional<ReasonEntry> explainAirbrush(const std::string& key, const std::string& value, const std::string&) {
    if (key == "distance") return ReasonEntry{"Distance from the centre", value};
    if (key == "weight")
        return ReasonEntry{"Weight of the colour (1 \u2212 distance/" + std::to_string(AIRBRUSH_RADIUS) + ")", value};
    if (key == "read") return ReasonEntry{"Colour read back", levels(value)};
    if (key == "wrote") return ReasonEntry{"Colour written", levels(value)};
    return std::nullopt;
}

std::string airbrushSentence(const std::string&) {
    return "The airbrush visits the columns from the left, each from the bottom up.";
}
