/*
 * Serves a file byte by byte from a fixed buffer: peek looks, next takes, and both go through
 * refill. Only next moves the line and column, so positions stay right however the readers are
 * mixed. readToken and readInt skip white space, mark where they start and stop in front of the
 * first byte that does not belong, which the following call then sees.
 */
#include "descriptor/token_reader.h"

#include <algorithm>
#include <climits>

// Refills the buffer with at most bytesLeft bytes; false at the end.
static bool refill(TokenReader& in) {
    if (in.bufferPos < in.bufferEnd) return true;
    size_t wanted = in.buffer.size();
    // With a limit of 70000 the first read asks for 65536 bytes, the second for 4464, and after
    // that none.
    if (in.bytesLeft != TokenReader::NO_LIMIT) wanted = static_cast<size_t>(std::min<long long>(in.bytesLeft, wanted));
    in.bufferPos = 0;
    in.bufferEnd = wanted == 0 ? 0 : std::fread(in.buffer.data(), 1, wanted, in.file);
    if (in.bytesLeft != TokenReader::NO_LIMIT) in.bytesLeft -= static_cast<long long>(in.bufferEnd);
    return in.bufferEnd > 0;
}

static int peek(TokenReader& in) {
    if (!refill(in)) return EOF;
    // The cast keeps byte 0xFF at 255, distinct from EOF.
    return static_cast<unsigned char>(in.buffer[in.bufferPos]);
}

static int next(TokenReader& in) {
    if (!refill(in)) return EOF;
    const int c = static_cast<unsigned char>(in.buffer[in.bufferPos++]);
    if (c == '\n') {
        ++in.line;
        in.column = 1;
    } else if (c != EOF) {
        ++in.column;
    }
    return c;
}

// The white space of the C locale, as a stream's >> skips it.
static bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
static bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Skips white space, stopping in front of a line break when asked to.
static void skipSpace(TokenReader& in, bool stopAtLineEnd) {
    // A carriage return is still skipped when stopping at line ends, so CRLF lines end at their
    // line feed.
    for (int c = peek(in); isSpace(c) && !(stopAtLineEnd && c == '\n'); c = peek(in)) next(in);
}

static void markStart(TokenReader& in) {
    in.startLine = in.line;
    in.startColumn = in.column;
}

bool readToken(TokenReader& in, std::string& token) {
    token.clear();
    in.tokenCut = false;
    skipSpace(in, false);
    markStart(in);
    while (peek(in) != EOF && !isSpace(peek(in))) {
        const int c = next(in);
        // The excess is still consumed, so the next call starts at a new token.
        if (token.size() < LONGEST_TOKEN_KEPT) token.push_back(static_cast<char>(c));
        else in.tokenCut = true;
    }
    return !token.empty();
}

IntRead readInt(TokenReader& in, int& value, bool stopAtLineEnd) {
    skipSpace(in, stopAtLineEnd);
    markStart(in);
    if (peek(in) == EOF) return IntRead::FILE_END;
    // Only reached with stopAtLineEnd; otherwise skipSpace has taken the line break.
    if (peek(in) == '\n') return IntRead::LINE_END;
    in.numberText.clear();
    in.numberCut = false;
    bool negative = false;
    if (peek(in) == '+' || peek(in) == '-') negative = next(in) == '-';
    if (!isDigit(peek(in))) return IntRead::NOT_A_NUMBER;
    if (negative) in.numberText = "-";
    long long magnitude = 0;
    bool overflow = false;
    while (isDigit(peek(in))) {
        const int digit = next(in);
        if (in.numberText.size() < 16) in.numberText.push_back(static_cast<char>(digit));
        else in.numberCut = true;
        magnitude = magnitude * 10 + (digit - '0');
        // Held at 2147483648, the product cannot overflow however many digits follow, and they are
        // all consumed. That is also the magnitude of INT_MIN, so -2147483648 is accepted while
        // 2147483648 fails the test below.
        if (magnitude > static_cast<long long>(INT_MAX) + 1) {
            overflow = true;
            magnitude = static_cast<long long>(INT_MAX) + 1;
        }
    }
    in.numberGlued = peek(in) != EOF && !isSpace(peek(in));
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

bool moreThanLimit(TokenReader& in) {
    // NO_LIMIT is negative, so an unlimited reader answers false here.
    if (in.bytesLeft != 0 || in.bufferPos < in.bufferEnd) return false;
    const int c = std::getc(in.file);
    if (c == EOF) return false;
    std::ungetc(c, in.file);
    return true;
}

std::string peekLine(TokenReader& in, size_t max) {
    if (!refill(in)) return "";
    // Looks only at what is buffered, so a line running past the buffer's end comes back short;
    // the read position does not move.
    const char* start = in.buffer.data() + in.bufferPos;
    const size_t available = std::min(max, in.bufferEnd - in.bufferPos);
    const char* end = std::find(start, start + available, '\n');
    return std::string(start, end);
}
