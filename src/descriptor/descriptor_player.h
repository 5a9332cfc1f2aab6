#pragma once

#include <cstdio>
#include <string>

#include "descriptor/token_reader.h"

// Replays a descriptor file onto the canvas through the keyboard commands
// and the tool dispatcher, with the per-pixel delay suppressed. A file that
// cannot be opened, or that is no regular file (a device, a FIFO, a
// folder), is reported on standard output. It is read up to the size it had
// when it was opened.
void playDescriptor(const std::string& path);

// Replays from a file already open, up to its end (or limit bytes, unless
// limit is TokenReader::NO_LIMIT), an END record, an unreadable argument or
// a Q key that does not end the process. False when the replay reached the
// limit and the file goes on past it.
bool playDescriptorFile(std::FILE* file, long long limit = TokenReader::NO_LIMIT);
bool playDescriptorFrom(TokenReader& in);

// Where the record being played starts: its keyword's line and column,
// counted from 1; 0 and 0 before the first record.
struct RecordPosition {
    long long line = 0, column = 0;
};
RecordPosition playingRecord();
