/*
 * Writes and parses the line that opens a recording: a keyword, the window as width x height, and
 * a pixel size. The parser moves one index from left to right through two small scanners and
 * returns with present false at the first mismatch. Only a well-formed line reaches the range
 * checks, which either fill in the sizes or set problem and column. The sizes stay 0 when there is
 * a problem, so check present, then problem, before using them.
 */
#include "record/record_header.h"

#include <algorithm>

#include "state/program_state.h"

std::string recordHeader(int width, int height, int pixelSize) {
    return std::string(RECORD_HEADER) + " " + std::to_string(width) + "x" + std::to_string(height) + " " +
           std::to_string(pixelSize);
}

namespace {

// A run of decimal digits at text[at], capped past any limit.
bool readDigits(const std::string& text, size_t& at, long long& value, std::string& digits) {
    const size_t start = at;
    value = 0;
    // Capping at every digit keeps the product from overflowing, and the result still fits the
    // casts to int below.
    while (at < text.size() && text[at] >= '0' && text[at] <= '9')
        value = std::min(value * 10 + (text[at++] - '0'), 1000000000LL);
    digits = text.substr(start, std::min<size_t>(at - start, 12)) + (at - start > 12 ? "..." : "");
    return at > start;
}

bool skipBlanks(const std::string& text, size_t& at) {
    const size_t start = at;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    return at > start;
}

}  // namespace

RecordHeader readRecordHeader(const std::string& text) {
    RecordHeader header;
    const std::string keyword = RECORD_HEADER;
    size_t at = keyword.size();
    long long w = 0, h = 0, p = 0;
    std::string wText, hText, pText;
    // The blank is required, so a longer word that merely begins with the keyword is no header.
    if (text.compare(0, at, keyword) != 0 || !skipBlanks(text, at)) return header;
    const size_t wAt = at;
    if (!readDigits(text, at, w, wText) || at >= text.size() || text[at++] != 'x') return header;
    const size_t hAt = at;
    if (!readDigits(text, at, h, hText) || !skipBlanks(text, at)) return header;
    const size_t pAt = at;
    if (!readDigits(text, at, p, pText)) return header;
    skipBlanks(text, at);
    if (at < text.size() && text[at] != '\n' && text[at] != '\r') return header;
    header.present = true;
    const std::string window = wText + "x" + hText;
    const std::string limit = std::to_string(MAX_WINDOW_SIDE);
    if (w < 1 || h < 1) {
        header.problem = "the recording's window " + window + " is empty";
        // Offsets count from 0, columns from 1; a bad width is reported before a bad height.
        // "QUORL-RECORD 640x0 2" gives column 18.
        header.column = static_cast<int>(w < 1 ? wAt : hAt) + 1;
    } else if (w > MAX_WINDOW_SIDE || h > MAX_WINDOW_SIDE) {
        header.problem = "the recording's window " + window + " is larger than the largest, " + limit + "x" + limit;
        header.column = static_cast<int>(w > MAX_WINDOW_SIDE ? wAt : hAt) + 1;
    } else if (!isPixelSize(static_cast<int>(p))) {
        header.problem = "the recording's pixel size " + pText + " is neither " + std::to_string(PIXEL_SIZES[0]) +
                         " nor " + std::to_string(PIXEL_SIZES[1]);
        header.column = static_cast<int>(pAt) + 1;
    } else {
        header.width = static_cast<int>(w), header.height = static_cast<int>(h), header.pixelSize = static_cast<int>(p);
    }
    return header;
}
