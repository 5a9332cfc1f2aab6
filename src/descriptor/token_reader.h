#pragma once

#include <cstdio>
#include <string>

// Reads a descriptor's tokens and integers from an open file, as a C++
// stream's >> would, but in constant memory however long a token or line is.
struct TokenReader {
    std::FILE* file;
    int line = 1;  // of the next character to be read
    int column = 1;
};

// The next white-space separated token, or false at the end of the file. Only
// the first few characters are kept: no keyword is longer.
bool readToken(TokenReader& in, std::string& token);

// An optionally signed decimal integer after optional white space. False
// (the rest of the record is unreadable) on anything else or on a value
// outside 32 bits. With stopAtLineEnd, a line break ends the search and is
// left unread.
bool readInt(TokenReader& in, int& value, bool stopAtLineEnd = false);

// Skips the rest of the current line, its line break included.
void skipLine(TokenReader& in);
