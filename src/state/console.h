#pragma once

#include <string>

// The program's console messages (the banner, the keys' messages, resizes, a
// descriptor that cannot be opened). They go to standard output unless a
// program sends them elsewhere: the renderer to nothing or standard error,
// the web page to its status line.
using ConsoleSink = void (*)(const std::string& text);

// nullptr restores standard output.
void setConsoleSink(ConsoleSink sink);

// Writes text as it is; with flush, the console is flushed after it, as a
// message ended by std::endl was.
void consoleWrite(const std::string& text, bool flush = false);
