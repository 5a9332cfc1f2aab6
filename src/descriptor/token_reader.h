#pragma once

#include <cstdio>
#include <string>

// Reads a descriptor's tokens and integers from an open file, as a C++
// stream's >> would, but in constant memory however long a token or line is.
struct TokenReader {
    explicit TokenReader(std::FILE* source) : file(source) {}
    std::FILE* file;
    int line = 1;  // of the next character to be read
    int column = 1;
    int startLine = 1;  // where the last token or number began
    int startColumn = 1;
    std::string numberText;  // the last number read, its first 16 characters
};

// The longest token kept whole; no keyword is longer.
inline constexpr std::size_t LONGEST_TOKEN_KEPT = 8;

// The next white-space separated token, or false at the end of the file.
// Only its first LONGEST_TOKEN_KEPT characters are kept.
bool readToken(TokenReader& in, std::string& token);

enum class IntRead { OK, NOT_A_NUMBER, TOO_LARGE, LINE_END, FILE_END };

// An optionally signed decimal integer after optional white space; anything
// but OK leaves the rest of the record unreadable. With stopAtLineEnd, a
// line break ends the search (LINE_END) and is left unread.
IntRead readInt(TokenReader& in, int& value, bool stopAtLineEnd = false);

// Skips the rest of the current line, its line break included.
void skipLine(TokenReader& in);
