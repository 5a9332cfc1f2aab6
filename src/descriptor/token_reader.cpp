#include "descriptor/token_reader.h"

#include <cctype>
#include <climits>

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

static void markStart(TokenReader& in) {
    in.startLine = in.line;
    in.startColumn = in.column;
}

bool readToken(TokenReader& in, std::string& token) {
    token.clear();
    skipSpace(in, false);
    markStart(in);
    while (peek(in) != EOF && !isSpace(peek(in))) {
        const int c = next(in);
        if (token.size() < LONGEST_TOKEN_KEPT) token.push_back(static_cast<char>(c));
    }
    return !token.empty();
}

IntRead readInt(TokenReader& in, int& value, bool stopAtLineEnd) {
    skipSpace(in, stopAtLineEnd);
    markStart(in);
    if (peek(in) == EOF) return IntRead::FILE_END;
    if (peek(in) == '\n') return IntRead::LINE_END;
    in.numberText.clear();
    bool negative = false;
    if (peek(in) == '+' || peek(in) == '-') negative = next(in) == '-';
    if (!isDigit(peek(in))) return IntRead::NOT_A_NUMBER;
    if (negative) in.numberText = "-";
    long long magnitude = 0;
    bool overflow = false;
    while (isDigit(peek(in))) {
        const int digit = next(in);
        if (in.numberText.size() < 16) in.numberText.push_back(static_cast<char>(digit));
        magnitude = magnitude * 10 + (digit - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            overflow = true;
            magnitude = static_cast<long long>(INT_MAX) + 1;
        }
    }
    const long long signedValue = negative ? -magnitude : magnitude;
    if (overflow || signedValue > INT_MAX) return IntRead::TOO_LARGE;
    value = static_cast<int>(signedValue);
    return IntRead::OK;
}

void skipLine(TokenReader& in) {
    int c;
    do c = next(in);
    while (c != '\n' && c != EOF);
}
