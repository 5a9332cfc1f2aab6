#pragma once

#include <cstdio>
#include <string>
#include <vector>

// Reads a descriptor's tokens and integers from an open file, as a C++
// stream's >> would, but in constant memory however long a token or line is,
// and never more than a given number of bytes.
struct TokenReader {
    explicit TokenReader(std::FILE* source, long long limit = NO_LIMIT) : file(source), bytesLeft(limit) {}
    static constexpr long long NO_LIMIT = -1;
    std::FILE* file;
    long long bytesLeft;  // not yet taken into the buffer; NO_LIMIT for no limit
    std::vector<char> buffer = std::vector<char>(1 << 16);
    size_t bufferPos = 0, bufferEnd = 0;
    long long line = 1;   // of the next character to be read
    long long column = 1;
    long long startLine = 1;  // where the last token or number began
    long long startColumn = 1;
    bool tokenCut = false;   // the last token was longer than what was kept of it
    std::string numberText;  // the last number read, its first 16 characters
    bool numberCut = false;  // numberText holds only the start of a longer number
    bool numberGlued = false;  // the last number ran straight into more text, as in "7P"
};

// The first line of what is still to be read (up to max bytes, without its
// line break), read ahead without taking it.
std::string peekLine(TokenReader& in, size_t max);

// True when the file goes on past the reader's limit.
bool moreThanLimit(TokenReader& in);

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
