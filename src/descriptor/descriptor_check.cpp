// Walks a descriptor exactly as the player reads it, and says in a user's
// words what the player will skip or where it will stop.
#include "descriptor/descriptor_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "descriptor/printable.h"
#include "descriptor/records.h"
#include "record/record_header.h"

namespace {

// The mark in UTF-8. It holds no white space, so it arrives joined to the file's first word, and
// run looks for it there.
const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// A rectangle of grid pixels, inclusive, in 64 bits: records reach far.
struct Box {
    long long left, bottom, right, top;
};

// Edges are inclusive, so boxes that share a single column or row overlap: 0 to 5 meets 5 to 9,
// but 0 to 4 does not.
bool overlap(Box a, Box b) {
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

// Whether every pixel of the box lies more than a pixel inside the circle,
// away from any rim pixel the midpoint algorithm can plot. In 64 bits: a
// corner's squared distance reaches 2^64 / 2 for the widest records.
bool encloses(long long cx, long long cy, long long r, Box box) {
    // The larger distance on each axis leads to the farthest corner, wherever the centre lies: for
    // a box from 0 to 9 and cx = 2 it is max(2, 7) = 7.
    const long long dx = std::max(cx - box.left, box.right - cx), dy = std::max(cy - box.bottom, box.top - cy);
    // Each product is taken in double, since the sum of two 64-bit squares could overflow. With dx
    // = 3 and dy = 4 farthest is 5, so a radius of 7 encloses the box and one of 6 does not.
    const double farthest = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    return farthest + 1.5 < static_cast<double>(r);
}

// The same for an ellipse with radii rx and ry: the box lies inside the
// ellipse shrunk by 1 − 1.5/min(rx, ry), which keeps it 1.5 away from the rim.
bool enclosesInEllipse(long long cx, long long cy, long long rx, long long ry, Box box) {
    const double smaller = static_cast<double>(std::min(rx, ry));
    // At 1.5 or less the scale below would be zero or negative, and no shrunken ellipse is left to
    // hold the box.
    if (smaller <= 1.5) return false;
    const double scale = 1 - 1.5 / smaller;
    const double dx = static_cast<double>(std::max(cx - box.left, box.right - cx)),
                 dy = static_cast<double>(std::max(cy - box.bottom, box.top - cy));
    // Radii 10 and 6 give a scale of 0.75, so 7.5 and 4.5. A corner at dx = 6, dy = 2 gives 0.64 +
    // 0.20, which is inside; at dy = 3 it gives 0.64 + 0.44, which is not.
    const double u = dx / (scale * static_cast<double>(rx)), v = dy / (scale * static_cast<double>(ry));
    return u * u + v * v < 1;
}

std::string quoted(const std::string& token, bool cut) {
    return "\"" + printable(token) + (cut ? "...\"" : "\"");
}

// One digit after an optional sign is enough, so "7P" counts as a number here. An empty token
// gives false.
bool looksLikeNumber(const std::string& token) {
    size_t i = token[0] == '+' || token[0] == '-' ? 1 : 0;
    return i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]));
}

std::string upper(std::string token) {
    for (char& c : token) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return token;
}

// What a COLOR record's key does when it is not a digit.
std::string keyEffect(unsigned char key) {
    // Tool keys are looked up before the letters below. Q has no case here because checkColor
    // deals with it first.
    if (const ToolRow* tool = toolForKey(key, true))
        return std::string("it selects the ") + tool->described + " mode" +
               (tool->inWindow ? "" : " (where quorl-render and the page draw; the window has no such mode, and does nothing)");
    switch (std::tolower(key)) {
        case 'b': return "it switches the pixel size and clears the canvas";
        case 'd': return "it switches the per-pixel delay";
        case 'x': return "it clears the canvas";
        default: return "it does nothing at all";
    }
}

// One walk over one descriptor: run reads the words, checkRecord the numbers after a keyword, and
// the other checks report through emit. It keeps references to the reader and the report function,
// so both must outlive it, but copies the canvas size, which a header or a COLOR record may change
// on the way.
class Checker {
public:
    Checker(TokenReader& reader, const CheckedCanvas& canvas, const std::function<void(const Finding&)>& report)
        : in(reader),
          width(canvas.width),
          height(canvas.height),
          pixelSize(canvas.pixelSize),
          recordedWindowCounts(canvas.recordedWindowCounts),
          report(report) {}
    void run();

private:
    TokenReader& in;
    int width, height, pixelSize;  // the pixel size follows COLOR records that press B
    bool recordedWindowCounts;
    const std::function<void(const Finding&)>& report;
    long long lineAfterChain = 0;  // numbers here look like more pairs of the chain's record before
    std::string chainKeyword;      // of that record
    // A COLOR record pressing a chain's key, said only if no record of the
    // chain follows it: pressed before one, it starts a new chain, which is
    // how a recording writes that.
    std::optional<Finding> newChain;

    // A finding held back in newChain belongs to an earlier place in the file, so it goes out
    // first and the findings keep the file's order.
    void emit(long long line, long long column, Severity severity, std::string message) {
        sayNewChain();
        report(Finding{line, column, severity, std::move(message)});
    }
    void sayNewChain() {
        if (!newChain) return;
        // Copied before the reset destroys it, and passed straight to report, because emit itself
        // calls this method.
        const Finding finding = *newChain;
        newChain.reset();
        report(finding);
    }
    void warnHere(std::string message) { emit(in.startLine, in.startColumn, Severity::WARNING, std::move(message)); }
    void errorHere(std::string message) { emit(in.startLine, in.startColumn, Severity::ERROR, std::move(message)); }

    std::string wordHere();
    std::string unreadable(IntRead result, const std::string& consequence);
    void skippedToken(const std::string& token, bool cut);
    bool checkRecord(const Record& record, long long line, long long column);
    void checkColor(int n, long long line, long long column);
    void checkVisible(const Record& record, const int* a, long long line, long long column);
    void checkRestOfLine(const ToolRow& chain);
    void gluedNumber(int value);
};

std::string count(int n, const std::string& noun) { return std::to_string(n) + " " + noun + (n == 1 ? "" : "s"); }

// "7P" reads as the number 7 and then the word "P": probably a lost space.
void Checker::gluedNumber(int value) {
    // One character more than a token keeps is looked at, to tell a word that just fits from one
    // that is cut. Looking ahead leaves the word in the reader, to be read next as a word of its
    // own.
    const std::string ahead = peekLine(in, LONGEST_TOKEN_KEPT + 1);
    const size_t end = std::min(ahead.find_first_of(" \t\r\v\f"), LONGEST_TOKEN_KEPT);
    // Placed where the reader now stands, at the start of the second word, and not at the start of
    // the number.
    emit(in.line, in.column, Severity::WARNING,
         "number " + std::to_string(value) + " runs straight into " + quoted(ahead.substr(0, end), end < ahead.size() && end == LONGEST_TOKEN_KEPT) +
             ": they are read as two words; put white space between them");
}

// The word where a number was expected, read for the message.
std::string Checker::wordHere() {
    std::string word;
    // readToken moves the start position, so it is put back for a caller that reports through
    // warnHere or errorHere once this text is made. The word itself stays consumed.
    const long long line = in.startLine, column = in.startColumn;
    readToken(in, word);
    in.startLine = line, in.startColumn = column;
    return quoted(word, in.tokenCut);
}

std::string Checker::unreadable(IntRead result, const std::string& consequence) {
    // A number too large has already been read and its text is in the reader; any other result
    // that gets here leaves a word that wordHere still has to read.
    if (result == IntRead::TOO_LARGE)
        return "number " + in.numberText + (in.numberCut ? "..." : "") + " does not fit in 32 bits: " + consequence;
    return wordHere() + " is not a number: " + consequence;
}

// Guesses at what a stray word was meant to be, from the likeliest reading to none: a number, a
// keyword in the wrong case, a keyword joined to its number, and last an unknown word. The first
// that fits is reported, so each word gets one warning.
void Checker::skippedToken(const std::string& token, bool cut) {
    if (looksLikeNumber(token)) {
        if (in.startLine == lineAfterChain)
            warnHere("number " + quoted(token, cut) + " is on the line after a " + chainKeyword + " record: only pairs on the " +
                     chainKeyword + " record's own line belong to it, so it is skipped");
        else
            warnHere("number " + quoted(token, cut) + " does not belong to any record and is skipped");
        return;
    }
    // run has already failed to find the token as it stands, so a match in upper case means that
    // the case alone is wrong. A cut token is left out, as its end is not known.
    if (findRecord(upper(token), true) && !cut) {
        warnHere(quoted(token, cut) + " is skipped: keywords are upper case (" + quoted(upper(token), false) + ")");
        return;
    }
    // COLOR is not in the tool table, so -1 stands for it. "COLOR5" fits because "5" looks like a
    // number, while "COLORS" does not.
    for (int i = -1; i < TOOL_COUNT; ++i) {
        const std::string keyword = i < 0 ? COLOR_KEYWORD : TOOL_TABLE[i].keyword;
        if (token.size() > keyword.size() && token.compare(0, keyword.size(), keyword) == 0 &&
            looksLikeNumber(token.substr(keyword.size()))) {
            warnHere(quoted(token, cut) + " is skipped: a keyword needs white space before its numbers");
            return;
        }
    }
    warnHere("unknown word " + quoted(token, cut) + " is skipped");
}

void Checker::checkColor(int n, long long line, long long column) {
    const unsigned char key = colorKey(n);
    if (key >= '0' && key <= '9') return;
    const std::string record = "COLOR " + std::to_string(n);
    // checkRecord makes the same test on the key and then ends the walk, so the two must stay
    // alike.
    if (key == 'q' || key == 'Q') {
        emit(line, column, Severity::ERROR, record + " presses Q: the program quits here");
        return;
    }
    const ToolRow* tool = toolForKey(key, true);
    if (tool && tool->input == ToolInput::CHAIN) {
        // An earlier finding still held is reported first, or the assignment below would lose it.
        sayNewChain();
        newChain = Finding{line, column, Severity::WARNING, record + " selects no colour (0 to 9 do): " + keyEffect(key)};
        return;
    }
    emit(line, column, Severity::WARNING,
         record + " selects no colour (0 to 9 do): " + keyEffect(key));
    // Later records are checked on the grid of the new pixel size, as they will be drawn. This
    // comes after the message, which does not depend on it.
    if (std::tolower(key) == 'b') pixelSize = otherPixelSize(pixelSize);
}

// Records whose every pixel falls outside the canvas show nothing.
void Checker::checkVisible(const Record& record, const int* a, long long line, long long column) {
    // The grid rounds down and the visible box rounds up, to take in a column or row that shows in
    // part: a width of 10 with pixels of 3 gives 3 grid columns, 0 to 2, but visible columns 0 to
    // 3.
    const long long cols = width / pixelSize, rows = height / pixelSize;
    const Box visible{0, 0, (width + pixelSize - 1) / pixelSize - 1, (height + pixelSize - 1) / pixelSize - 1};
    const Box grid{0, 0, cols - 1, rows - 1};
    bool shows = true;
    switch (record.tool->reach) {
        case ToolReach::PIXEL: shows = overlap({a[0], a[1], a[0], a[1]}, visible); break;
        case ToolReach::BOX:
            // The two corners may come in either order, so they are sorted on each axis first.
            shows = overlap({std::min(a[0], a[2]), std::min(a[1], a[3]), std::max(a[0], a[2]), std::max(a[1], a[3])},
                            visible);
            break;
        case ToolReach::CIRCLE: {
            // Widened before it is negated, because the lowest 32-bit number has no positive
            // counterpart in 32 bits.
            const long long r = a[2] < 0 ? -static_cast<long long>(a[2]) : a[2];
            shows = overlap({a[0] - r, a[1] - r, a[0] + r, a[1] + r}, visible);
            // A rim that runs wholly round the canvas has a bounding box that overlaps it, so the
            // test above cannot find this case. Returning here keeps it to one warning.
            if (shows && encloses(a[0], a[1], r, visible)) {
                emit(line, column, Severity::WARNING,
                     "the \"" + std::string(record.keyword) + "\" record's circle encloses the whole " +
                         std::to_string(cols) + "x" + std::to_string(rows) +
                         " canvas: only its rim is drawn, so it changes no pixel");
                return;
            }
            break;
        }
        case ToolReach::ELLIPSE: {
            // llabs works on long long, so the lowest 32-bit radius is widened before its sign is
            // dropped.
            const long long rx = std::llabs(a[2]), ry = std::llabs(a[3]);
            shows = overlap({a[0] - rx, a[1] - ry, a[0] + rx, a[1] + ry}, visible);
            if (shows && enclosesInEllipse(a[0], a[1], rx, ry, visible)) {
                emit(line, column, Severity::WARNING,
                     "the \"" + std::string(record.keyword) + "\" record's ellipse encloses the whole " +
                         std::to_string(cols) + "x" + std::to_string(rows) +
                         " canvas: only its rim is drawn, so it changes no pixel");
                return;
            }
            break;
        }
        // Tested against the whole grid pixels and not the visible box, so a seed in a column that
        // shows in part counts as outside.
        case ToolReach::SEED: shows = overlap({a[0], a[1], a[0], a[1]}, grid); break;
        case ToolReach::DISC: {
            // A disc changes the grid pixels closer than its radius to its centre.
            const long long radius = record.tool->radius;
            // The distance to the nearest grid column, 0 within the grid: with columns 0 to 9, a
            // centre at 12 gives max(0, -12, 3) = 3.
            const long long dx = std::max({0LL, grid.left - a[0], a[0] - grid.right});
            const long long dy = std::max({0LL, grid.bottom - a[1], a[1] - grid.top});
            // dx and dy are compared with the radius before they are squared, which keeps the
            // squares small for centres far away. For a radius of 4, dx = 3 and dy = 2 give 13 <
            // 16 and show; dx = dy = 3 give 18 and do not.
            shows = cols > 0 && rows > 0 && dx < radius && dy < radius && dx * dx + dy * dy < radius * radius;
            break;
        }
        // Not judged here: shows stays true, so no warning is given.
        case ToolReach::JOINED: break;
    }
    if (!shows)
        emit(line, column, Severity::WARNING,
             "the \"" + std::string(record.keyword) + "\" record lies wholly outside the " + std::to_string(cols) +
                 "x" + std::to_string(rows) + " canvas: it changes no pixel");
}

// False when the record ends the replay.
bool Checker::checkRecord(const Record& record, long long line, long long column) {
    const std::string name = quoted(record.keyword, false);
    // Holds the numbers of the longest record, so no record may take more than four.
    int values[4];
    for (int i = 0; i < record.argumentCount; ++i) {
        const IntRead result = readInt(in, values[i]);
        // A number joined to the next word is still a good number, so the record goes on after the
        // warning.
        if (result == IntRead::OK) {
            if (in.numberGlued) gluedNumber(values[i]);
            continue;
        }
        if (result == IntRead::FILE_END) {
            // Reported at the keyword, since there is no word at the end of the file to point to;
            // i is how many numbers were read before it.
            emit(line, column, Severity::ERROR,
                 name + " needs " + count(record.argumentCount, "number") + " but the file ends after " +
                     std::to_string(i) + ": the record is not drawn");
        } else {
            errorHere(unreadable(result, "the replay ends here and the " + name + " record is not drawn"));
        }
        return false;
    }
    // A record without a tool is COLOR. Its one number is a key, and Q ends the walk as it ends
    // the replay.
    if (!record.tool) {
        checkColor(values[0], line, column);
        const unsigned char key = colorKey(values[0]);
        return key != 'q' && key != 'Q';
    }
    // Just the numbers read above are checked; further pairs on a chain's line are read for their
    // form alone.
    checkVisible(record, values, line, column);
    if (record.tool->input == ToolInput::CHAIN) checkRestOfLine(*record.tool);
    return true;
}

// Reads pairs until the line or the file ends, or until something is not a number, and warns about
// a half pair or an unreadable word. In each case the reader is left at the line after the record.
void Checker::checkRestOfLine(const ToolRow& chain) {
    const std::string name = std::string("the ") + chain.keyword + " record's";
    int x, y;
    for (;;) {
        IntRead result = readInt(in, x, true);
        if (result == IntRead::OK) {
            if (in.numberGlued) gluedNumber(x);
            // Kept before y is read, because reading moves the start position and the warning is
            // about x: in "5 6 7" it points to the 7.
            const long long line = in.startLine, column = in.startColumn;
            result = readInt(in, y, true);
            if (result == IntRead::OK && in.numberGlued) gluedNumber(y);
            if (result == IntRead::LINE_END || result == IntRead::FILE_END) {
                emit(line, column, Severity::WARNING,
                     name + " last pair is incomplete: " + std::to_string(x) + " is ignored");
                break;
            }
        }
        if (result == IntRead::LINE_END || result == IntRead::FILE_END) break;
        // Either number of the pair can bring the walk here, x or y, and the message names the one
        // that could not be read.
        if (result != IntRead::OK) {
            warnHere(unreadable(result, "the rest of " + name + " line is skipped"));
            break;
        }
    }
    // Needed after a clean end of line too: it takes the reader to the next line, and so in.line
    // below is the line where skippedToken looks for pairs that were wrapped.
    skipLine(in);
    lineAfterChain = in.line;
    chainKeyword = chain.keyword;
}

void Checker::run() {
    // Looked at without being consumed, so a first line that is no header is still read as
    // records.
    const RecordHeader header = readRecordHeader(peekLine(in, 64));
    if (header.present && recordedWindowCounts) {
        // The header's window replaces the caller's canvas before any record is checked. With a
        // problem the caller's canvas stays, and the walk goes on after the error.
        if (header.problem.empty()) width = header.width, height = header.height, pixelSize = header.pixelSize;
        else emit(1, header.column, Severity::ERROR, header.problem + ": " + RECORDED_WINDOW_REFUSED);
    }
    // Skipped even when its window does not count or has a problem, so that its words are not
    // reported as unknown.
    if (header.present) skipLine(in);
    std::string token;
    bool first = true;
    while (readToken(in, token) && token != "END") {
        const std::optional<Record> record = findRecord(token, true);
        if (record && record->tool && !record->tool->inWindow)
            emit(in.startLine, in.startColumn, Severity::NOTE,
                 quoted(record->keyword, false) + " is drawn by quorl-render and the page; the window skips it, as it "
                 "skips any word it does not know");
        // Tried on the first word alone, and before skippedToken, which would call it unknown. The
        // keyword behind the mark is lost with it, so the numbers after it are then reported as
        // belonging to no record.
        if (first && !record && token.compare(0, BYTE_ORDER_MARK.size(), BYTE_ORDER_MARK) == 0) {
            const std::string word = token.substr(BYTE_ORDER_MARK.size());
            warnHere(word.empty() ? "the file starts with a byte-order mark, which is skipped"
                                  : "the file starts with a byte-order mark, so its first word is not " +
                                        printable(word) + (in.tokenCut ? "..." : "") + ": it is skipped");
        } else if (!record) {
            skippedToken(token, in.tokenCut);
        } else {
            // A chain's record makes the held warning needless, and another tool's record confirms
            // it. A further COLOR record does neither, so the warning waits on.
            if (record->tool && record->tool->input == ToolInput::CHAIN) newChain.reset();
            else if (record->tool) sayNewChain();
            if (!checkRecord(*record, in.startLine, in.startColumn)) break;
        }
        first = false;
    }
    // Reached by END, the end of the file and a record that stops the walk alike, so a warning
    // still held is not lost.
    sayNewChain();
}

}  // namespace

void checkDescriptor(TokenReader& in, const CheckedCanvas& canvas,
                     const std::function<void(const Finding&)>& report) {
    Checker(in, canvas, report).run();
}
