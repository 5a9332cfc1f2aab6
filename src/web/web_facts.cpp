// What the page knows of the program before it starts one, as the program
// has it: the page keeps none of these of its own.
#include <emscripten/emscripten.h>

#include <string>
#include <vector>

#include "canvas/quantize.h"
#include "record/record_header.h"
#include "state/color.h"
#include "state/program_state.h"
#include "tools/circle_points.h"
#include "tools/ellipse_points.h"
#include "tools/tool_table.h"
#include "web/web_timeline.h"

namespace {

// The facts are few and the page reads them by name: JSON, whose strings
// here hold no control characters.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}
std::string field(const char* key, const std::string& json) { return quoted(key) + ":" + json; }
std::string field(const char* key, long long value) { return field(key, std::to_string(value)); }
std::string list(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items) out += (out.empty() ? "" : ",") + item;
    return "[" + out + "]";
}
std::string braces(const std::vector<std::string>& fields) {
    const std::string items = list(fields);
    return "{" + items.substr(1, items.size() - 2) + "}";
}

std::string colours() {
    std::vector<std::string> digits;
    for (int digit = 0; digit < static_cast<int>(palette.size()); ++digit) {
        const Color c = palette[static_cast<size_t>(digit)];
        const char* name = "";
        for (const NamedColor& named : NAMED_COLORS)
            if (named.color == c) name = named.name;
        const Rgb8 level = quantize(c);
        digits.push_back(braces({field("digit", digit), field("name", quoted(name)),
                                 field("rgb", list({std::to_string(level.r), std::to_string(level.g),
                                                    std::to_string(level.b)}))}));
    }
    return list(digits);
}

std::string words(const char* spaced) {
    std::vector<std::string> out;
    std::string word;
    for (const char* c = spaced;; ++c) {
        if (*c && *c != ' ') {
            word += *c;
            continue;
        }
        if (!word.empty()) out.push_back(quoted(word));
        word.clear();
        if (!*c) break;
    }
    return list(out);
}

std::string tools() {
    std::vector<std::string> rows;
    for (int i = 0; i < TOOL_COUNT; ++i) {
        const ToolRow& t = TOOL_TABLE[i];
        rows.push_back(braces({field("key", quoted(std::string(1, static_cast<char>(t.key)))),
                               field("keyword", quoted(t.keyword)), field("name", quoted(t.name)),
                               field("title", quoted(t.title)), field("listed", quoted(t.listed)),
                               field("arguments", recordArguments(t)), field("radius", t.radius),
                               field("words", words(t.reasonWords))}));
    }
    return list(rows);
}

std::string circlePoints() {
    std::vector<std::string> names;
    for (const CirclePoint& point : CIRCLE_POINTS) names.push_back(quoted(point.name));
    return list(names);
}

std::string ellipsePoints() {
    std::vector<std::string> names;
    for (const EllipsePoint& point : ELLIPSE_POINTS) names.push_back(quoted(point.name));
    return list(names);
}

std::string facts() {
    std::vector<std::string> sizes, delays;
    for (int size : PIXEL_SIZES) {
        sizes.push_back(std::to_string(size));
        delays.push_back(std::to_string(pixelDelayMilliseconds(size)));
    }
    return braces({field("maxSide", MAX_WINDOW_SIDE),
                   field("window", braces({field("width", DEFAULT_WINDOW_WIDTH), field("height", DEFAULT_WINDOW_HEIGHT)})),
                   field("pixelSizes", list(sizes)), field("delayMs", list(delays)),
                   field("bytesAPixel", static_cast<long long>(sizeof(Rgb8))),
                   field("bytesAPlot", static_cast<long long>(sizeof(LoggedPlot))),
                   field("mostPlotBytes", MOST_LOGGED_BYTES), field("palette", colours()), field("tools", tools()),
                   field("circlePoints", circlePoints()), field("ellipsePoints", ellipsePoints())});
}

}  // namespace

extern "C" {

// The facts as JSON: the largest window side, the window quorl opens, the
// pixel sizes and the wait after a plot at each (ms), what the canvas and
// the timeline cost (bytes), the palette, the tools' table and the names of
// the circle's and the ellipse's symmetric points.
EMSCRIPTEN_KEEPALIVE const char* quorl_facts() {
    static const std::string text = facts();
    return text.c_str();
}

}  // extern "C"
