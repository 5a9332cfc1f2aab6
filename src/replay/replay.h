#pragma once

#include "descriptor/token_reader.h"
#include "state/program_state.h"

// What quorl-render and the web page both do with a descriptor: start the
// program as quorl starts, then replay the descriptor as its first
// redisplay does, on the in-memory canvas. Plots reach the canvas's onPlot
// hook; messages reach the console sink.

// The program afresh in a window of the given size, at pixel size 2 or 8
// (as if B had been pressed), with a blank canvas, its tools following the
// convention.
void startProgram(int width, int height, int pixelSize, Convention convention = {});

// Clears the canvas as a redisplay does: the anchor is dropped and a
// recording starts afresh.
void clearForReplay();

// Replays a descriptor onto the cleared canvas; false when the reader's
// limit cut it short.
bool replayOntoClearedCanvas(TokenReader& in);
