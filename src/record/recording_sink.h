#pragma once

#include <string>

// Where a recording is kept, chosen at link time: a file for the window
// (recording_file.cpp), memory for the web page (recording_memory.cpp). The recorder alone calls these. On failure, error
// says why and what was kept before ends with a whole record.

// Replaces what is kept by text, the start of a fresh recording.
bool replaceRecording(const std::string& path, const std::string& text, std::string& error);

// Adds whole records.
bool appendRecording(const std::string& records, std::string& error);

// Lets go of the recording; what is kept stays.
void closeRecording();

// What the memory sink keeps (recording_memory.cpp only).
const std::string& recordedText();
