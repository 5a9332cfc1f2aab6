// A plot's reason in the learner's words, for the page's Reason panel: the
// tools' own wording (tools/reasons/), never a second one in the page.
#include <emscripten/emscripten.h>

#include <string>

#include "tools/reasons/said.h"

extern "C" {

// The entries for a plot's words (bytes, as quorl_reason gave them), one a
// line: the term, a tab, the value.
EMSCRIPTEN_KEEPALIVE const char* quorl_said(const char* bytes, int length) {
    static std::string said;
    said.clear();
    for (const ReasonEntry& entry : reasonEntries(std::string(bytes, static_cast<size_t>(length > 0 ? length : 0))))
        said += entry.term + "\t" + entry.value + "\n";
    return said.c_str();
}

}  // extern "C"
