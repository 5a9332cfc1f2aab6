#include "descriptor/token_reader.h"

#include <cctype>
#include <climits>

static constexpr std::size_t LONGEST_KEPT = 8;

static int peek(TokenReader& in) {
    const int c = std::getc(in.file);
    if (c != EOF) std::ungetc(c, in.file);
    return c;
}

static int next(TokenReader& in) {
    const int c = std::getc(in.file);
    if (c == '\n') {
        ++in.line;
        in.column = 1;
    } else if (c != EOF) {
        ++in.column;
    }
    return c;
}

static bool isSpace(int c) { return c != EOF && std::isspace(static_cast<unsigned char>(c)); }
static bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Skips white space, stopping in front of a line break when asked to.
static void skipSpace(TokenReader& in, bool stopAtLineEnd) {
    for (int c = peek(in); isSpace(c) && !(stopAtLineEnd && c == '\n'); c = peek(in)) next(in);
}

bool readToken(TokenReader& in, std::string& token) {
    token.clear();
    skipSpace(in, false);
    while (peek(in) != EOF && !isSpace(peek(in))) {
        const int c = next(in);
        if (token.size() < LONGEST_KEPT) token.push_back(static_cast<char>(c));
    }
    return !token.empty();
}

bool readInt(TokenReader& in, int& value, bool stopAtLineEnd) {
    skipSpace(in, stopAtLineEnd);
    bool negative = false;
    if (peek(in) == '+' || peek(in) == '-') negative = next(in) == '-';
    if (!isDigit(peek(in))) return false;
    long long magnitude = 0;
    bool overflow = false;
    while (isDigit(peek(in))) {
        magnitude = magnitude * 10 + (next(in) - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            overflow = true;
            magnitude = static_cast<long long>(INT_MAX) + 1;
        }
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (overflow || signedValue > INT_MAX) return false;
    value = static_cast<int>(signedValue);
    return true;
}

void skipLine(TokenReader& in) {
    int c;
    do c = next(in);
    while (c != '\n' && c != EOF);
}
