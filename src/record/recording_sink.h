#pragma once

#include <string>

// Where a recording is kept, chosen at link time: a file for the window
// (recording_file.cpp), memory for the web page (recording_memory.cpp). The
// recorder alone calls these.

enum class Kept {
    AS_ASKED,
    AGAIN_WHOLE,  // another program had changed the copy: whole was written in its place
    FAILED,       // error says why; what was kept before ends with a whole record
};

// Replaces what is kept by text, the start of a fresh recording.
Kept replaceRecording(const std::string& path, const std::string& text, std::string& error);

// Adds whole records; whole is the recording with them, which is written
// instead when the kept copy was changed by another program.
Kept appendRecording(const std::string& records, const std::string& whole, std::string& error);

// Lets go of the recording; what is kept stays.
void closeRecording();

// What the memory sink keeps (recording_memory.cpp only).
const std::string& recordedText();
