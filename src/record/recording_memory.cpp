// A recording kept in memory, for the web page: the page takes it into its
// editor or saves it.
#include "record/recording_sink.h"

static std::string kept;

bool replaceRecording(const std::string&, const std::string& text, std::string&) {
    kept = text;
    return true;
}

bool appendRecording(const std::string& records, std::string&) {
    kept += records;
    return true;
}

void closeRecording() {}

const std::string& recordedText() { return kept; }
