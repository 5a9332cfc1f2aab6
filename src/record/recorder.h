#pragma once

#include <string>

#include "record/record_header.h"

// Every input that draws reaches the canvas through these three, from the
// window and from the descriptor player alike, so that a recording, while
// one runs, can follow what the user draws. Without a recording they are the
// plain key, click and drag.
void pressKey(unsigned char key);
void click(int x, int y);
void drag(int x, int y);

// The canvas was cleared by a resize or a redisplay: the recording starts
// afresh from the window as it is now. What had been drawn by hand is kept
// aside for drawnByHandToRedraw. What is kept (the file) stays as it was
// until canvasRedrawn.
void canvasCleared();

// The canvas has been drawn again after canvasCleared: what is kept catches
// up with the recording, written only where it changed.
void canvasRedrawn();

// With a recording, a redisplay of the window draws what its first one
// drew: it starts from the tool and colour a replay of the file starts
// from, and ends with those the user had chosen before it. redisplayEnds
// also does what canvasRedrawn does.
void redisplayStarts();
void redisplayEnds();

// With a recording, the records drawn by hand that a resize or a redisplay
// cleared, to be played once the descriptor has been: the window shows them
// again and the recording keeps them. Empty without a recording.
std::string drawnByHandToRedraw();

// Whether path can take a recording, found out without touching it: a new
// or regular file the user may write, not the descriptor being replayed
// (empty: none), which the first clear would wipe, and not a file another
// quorl is recording into. False, with the reason. Where path leads is
// found here, once, and the recording starts there.
bool recordingAllowed(const std::string& path, const std::string& descriptor, std::string& error);

// Why an output named path is refused (files/output_file.h), in the words
// both programs use: a link another user planted in a shared folder, a
// file another quorl is recording into, or the system's reason.
struct OutputProblem;
std::string refusalWords(const std::string& path, const OutputProblem& problem);

// Starts keeping, in path, a descriptor that redraws the canvas as it is
// after every completed action; the descriptor being replayed (empty:
// none) is never written. False, with the reason, when path cannot be
// written. What happens to the file later is said once on standard error:
// a write that fails (the file keeps its whole records and is tried again
// at every action), a file another program changed (written again whole),
// a name that became a link or another's file (the recording goes on in a
// new file beside it).
bool startRecording(const std::string& path, const std::string& descriptor, std::string& error);

// Ends the recording; the file keeps what it holds.
void stopRecording();

// Whether the descriptor replayed at a redisplay is now the recording
// itself (its name became a link to it): replayed, the recording would take
// in its own records again at every redisplay, so it is not. Said once.
bool descriptorIsTheRecording(const std::string& descriptor);

// While held, nothing is recorded and nothing cleared changes the recording:
// the page runs an action again to learn why a plot was made, and that is
// no action of the user's.
void holdRecording(bool held);
