#pragma once

#include <string>

// The first line of a recording: the window it was drawn in. The player
// skips it (an unknown word and two numbers); the renderer takes the window
// from it.
inline constexpr const char* RECORD_HEADER = "QUORL-RECORD";
std::string recordHeader(int width, int height, int pixelSize);

// The largest window a recording may name, the renderer's limit too.
inline constexpr int MAX_WINDOW_SIDE = 16384;

// What the start of a text says of a recording's window.
struct RecordHeader {
    bool present = false;  // the text starts with a header line
    int width = 0, height = 0, pixelSize = 0;
    std::string problem;   // set when the header names a window no program draws
    int column = 0;        // where that window's wrong number starts, from 1
};
RecordHeader readRecordHeader(const std::string& text);
