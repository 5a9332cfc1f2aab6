#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Why a tool plots the grid pixel it plots next, in the algorithm's own
// terms, as "key=value" words (tool=line d=-3 step=straight ...), for the
// trace and the page. Nobody listens in the window or a plain render: the
// tools then build no words at all.
using ReasonListener = void (*)(const std::string& words);
extern ReasonListener reasonListener;

// A listener may want only some plots explained (a comparison needs the
// words of lines and circles, not a fill's): the filter says, for the plot
// about to be made, and the others cost no words.
using ReasonFilter = bool (*)();
extern ReasonFilter reasonFilter;

void setReasonListener(ReasonListener listener, ReasonFilter filter = nullptr);
inline bool reasonsWanted() { return reasonListener != nullptr && (!reasonFilter || reasonFilter()); }

// What the words of a later plot depend on (a rectangle's row, a fill's last
// pushes) is kept while someone listens, or may listen before the shape is
// done: the page runs an action again and listens from one plot on only,
// and that plot's words must be those of a run listened to throughout.
extern bool reasonTracking;
inline void setReasonTracking(bool on) { reasonTracking = on; }
inline bool reasonsTracked() { return reasonTracking || reasonsWanted(); }

// A shape drawn with another tool's algorithm (a rectangle's rows, a
// polyline's segments) names itself here; the inner tool's words follow.
// Empty again when the shape is done.
void setReasonContext(const std::string& words);

// Hands the listener "tool=TOOL WORDS", or the context and WORDS.
void explainNextPlot(const char* tool, const std::string& words);

// Where in the tools' source the last plot on the in-memory canvas was asked
// for: " src=FILE:LINE", FILE from the source tree's top.
struct SourcePlace {
    const char* file = "";
    int line = 0;
};
extern SourcePlace plotPlace;
std::string placeWord();

// Small helpers for the words: " key=value".
std::string reasonWord(const char* key, long long value);
std::string reasonWord(const char* key, const std::string& value);

// The convention the tools follow, as words, where it is not the window's:
// " tie=straight", " start=first" (or last); "" for the window's own.
std::string tieWord();
std::string startWord();

// Hands each "key=value" word of words to each(key, value), in order.
template <class Each>
void forEachReasonWord(std::string_view words, Each each) {
    for (size_t at = 0; at < words.size();) {
        const size_t end = std::min(words.find(' ', at), words.size());
        const std::string_view word = words.substr(at, end - at);
        at = end + 1;
        const size_t equals = word.find('=');
        if (equals != std::string_view::npos) each(word.substr(0, equals), word.substr(equals + 1));
    }
}

// The value of key in words, or "" when it has none.
std::string reasonValue(std::string_view words, std::string_view key);
