#pragma once

#include <string>

// Every input that draws reaches the canvas through these three, from the
// window and from the descriptor player alike, so that a recording, while
// one runs, can follow what the user draws. Without a recording they are the
// plain key, click and drag.
void pressKey(unsigned char key);
void click(int x, int y);
void drag(int x, int y);

// The canvas was cleared by a resize or a redisplay: the recording starts
// afresh from the window as it is now.
void canvasCleared();

// Starts keeping, in path, a descriptor that redraws the canvas as it is
// after every completed action. False, with the reason, when path cannot be
// written.
bool startRecording(const std::string& path, std::string& error);

// Ends the recording; the file keeps what it holds.
void stopRecording();

// The first line of a recording: the window it was drawn in. The player
// skips it (an unknown word and two numbers); the renderer takes the window
// from it.
inline constexpr const char* RECORD_HEADER = "QUORL-RECORD";
std::string recordHeader(int width, int height, int pixelSize);

// Reads such a line; false when text does not start with one.
bool parseRecordHeader(const std::string& text, int& width, int& height, int& pixelSize);
