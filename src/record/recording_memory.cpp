// A recording kept in memory, for the web page: the page takes it into its
// editor or saves it.
#include "record/recording_sink.h"

static std::string kept;
static unsigned long replacements = 0;  // times kept was replaced, not added to

bool startKeeping(const std::string&, const std::string&, const std::string& text, std::string&) {
    kept = text;
    ++replacements;
    return true;
}

Kept keepUpTo(const std::string& text, std::string&) {
    // Mostly records added at the end: only those are copied.
    if (text.size() >= kept.size() && text.compare(0, kept.size(), kept) == 0) {
        kept.append(text, kept.size());
    } else {
        kept = text;
        ++replacements;
    }
    return Kept::AS_ASKED;
}

const std::string& keptWhere() {
    static const std::string memory = "memory";
    return memory;
}

void closeRecording() {}

bool keptIn(const std::string&) { return false; }

const std::string& recordedText() { return kept; }

unsigned long recordingReplacements() { return replacements; }
