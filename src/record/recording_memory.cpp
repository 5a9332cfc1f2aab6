// A recording kept in memory, for the web page: the page takes it into its
// editor or saves it.
#include "record/recording_sink.h"

static std::string kept;

Kept replaceRecording(const std::string&, const std::string& text, std::string&) {
    kept = text;
    return Kept::AS_ASKED;
}

Kept appendRecording(const std::string& records, const std::string&, std::string&) {
    kept += records;
    return Kept::AS_ASKED;
}

void closeRecording() {}

const std::string& recordedText() { return kept; }
