#pragma once

#include <string>

// Where a recording is kept, chosen at link time: a file for the window
// (recording_file.cpp), memory for the web page (recording_memory.cpp). The
// recorder alone calls these.

enum class Kept {
    AS_ASKED,     // what is kept is the recording
    AGAIN_WHOLE,  // another program had changed the copy: the whole recording was written in its place
    ELSEWHERE,    // the name became something not to be written (error says what): the recording
                  // went on in a new file, keptWhere() from now on
    BEHIND,       // a write failed (error says why): what is kept ends with a whole record, and
                  // catches up at the next call
    STOPPED,      // nothing more can be kept (error says why)
};

// Starts keeping text, the header of a fresh recording, at path; the
// descriptor being replayed (empty: none) is never written. False, with
// the reason.
bool startKeeping(const std::string& path, const std::string& descriptor, const std::string& text,
                  std::string& error);

// Brings what is kept up to text, the whole recording as it is now.
Kept keepUpTo(const std::string& text, std::string& error);

// Where the recording is kept now, for messages.
const std::string& keptWhere();

// Whether path, links followed, names the file the recording is kept in.
bool keptIn(const std::string& path);

// Lets go of the recording; what is kept stays.
void closeRecording();

// What the memory sink keeps (recording_memory.cpp only), and how many times
// it was replaced rather than added to: a reader that has its start can
// then take what was added alone.
const std::string& recordedText();
unsigned long recordingReplacements();
