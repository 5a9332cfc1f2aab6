#include "compare/learner_list.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

constexpr size_t LONGEST_LINE_SHOWN = 40;
constexpr long long PROGRESS_EVERY = 1 << 16;  // lines

// A line as the message quotes it: its start, printable.
std::string quoted(const std::string& line) {
    std::string shown;
    for (char c : line.substr(0, LONGEST_LINE_SHOWN)) shown += c >= 0x20 && c < 0x7f ? c : '?';
    return "\"" + shown + (line.size() > LONGEST_LINE_SHOWN ? "...\"" : "\"");
}

// A separator between a line's numbers: parentheses, commas, spaces, tabs.
bool separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '(' || c == ')'; }

// The whole number at text[at..end), its sign included, moved past; false
// where there is none or it passes low..high.
// The minus sign quorl's reports and tables print, in UTF-8.
constexpr char MINUS_SIGN[] = "\xE2\x88\x92";
constexpr size_t MINUS_SIGN_BYTES = sizeof MINUS_SIGN - 1;

bool minusSignAt(const char* text, size_t at, size_t end) {
    return end - at >= MINUS_SIGN_BYTES && std::memcmp(text + at, MINUS_SIGN, MINUS_SIGN_BYTES) == 0;
}

bool numberAt(const char* text, size_t& at, size_t end, long long low, long long high, long long& value, bool& fits) {
    const bool sign = at < end && minusSignAt(text, at, end);
    const bool negative = sign || (at < end && text[at] == '-');
    if (sign) at += MINUS_SIGN_BYTES;
    else if (at < end && (text[at] == '-' || text[at] == '+')) ++at;
    const size_t digits = at;
    unsigned long long magnitude = 0;
    fits = true;
    for (; at < end && text[at] >= '0' && text[at] <= '9'; ++at) {
        magnitude = magnitude * 10 + static_cast<unsigned>(text[at] - '0');
        if (magnitude > (1ULL << 62)) fits = false, magnitude = 1ULL << 62;
    }
    if (at == digits || (at < end && !separator(text[at]))) return false;
    const long long signed_ = negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    fits = fits && signed_ >= low && signed_ <= high;
    value = signed_;
    return true;
}

// Decimals after a value's whole part at text[at..end), moved past: up to
// six digits after a point, as millionths of the value's size; false where
// there are none.
bool decimalsAt(const char* text, size_t& at, size_t end, long long& millionths) {
    if (at + 1 >= end || text[at] != '.' || text[at + 1] < '0' || text[at + 1] > '9') return false;
    size_t i = at + 1;
    long long part = 0, scale = 1000000;
    for (; i < end && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (scale == 1) return false;  // more than six decimals
        scale /= 10;
        part += (text[i] - '0') * scale;
    }
    if (i < end && !separator(text[i])) return false;
    at = i;
    millionths = part;
    return true;
}

// One line of the list, text[start..end): nothing, a pixel, or a refusal.
bool readLine(const char* text, size_t start, size_t end, long long number, std::vector<LearnerPixel>& pixels,
              ListProblem& problem) {
    if (end > start && text[end - 1] == '\r') --end;
    size_t at = start;
    while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
    if (at == end || text[at] == '#') return true;
    const size_t first = at;
    // Said only when refused: a list of a million lines builds no message.
    const auto shown = [&] { return quoted(std::string(text + first, std::min(end - first, LONGEST_LINE_SHOWN + 1))); };
    const auto refuse = [&](const std::string& why) {
        problem = ListProblem{number, why};
        return false;
    };
    const auto expected = [&] {
        return "expected a pixel as x y, x,y or (x, y), then its decision value if you like; found " + shown();
    };
    long long values[3] = {0, 0, 0};
    bool fit[3] = {true, true, true};
    bool fractional = false, negative = false;
    long long millionths = 0;
    int count = 0;
    const long long lowest = std::numeric_limits<int>::min(), highest = std::numeric_limits<int>::max();
    const long long valueLimit = std::numeric_limits<long long>::max() / 4;
    while (true) {
        while (at < end && separator(text[at])) ++at;
        if (at == end) break;
        if (count == 3) return refuse(expected());
        const bool coordinate = count < 2;
        const size_t from = at;
        // The value's decimals follow its whole part, which ends at the point.
        size_t wholeEnd = at;
        if (!coordinate) {
            while (wholeEnd < end && !separator(text[wholeEnd]) && text[wholeEnd] != '.') ++wholeEnd;
        }
        const bool decimals = !coordinate && wholeEnd < end && text[wholeEnd] == '.';
        if (!numberAt(text, at, decimals ? wholeEnd : end, coordinate ? lowest : -valueLimit,
                      coordinate ? highest : valueLimit, values[count], fit[count]))
            return refuse(expected());
        if (decimals) {
            if (!decimalsAt(text, at, end, millionths)) return refuse(expected());
            fractional = true;
            negative = text[from] == '-' || minusSignAt(text, from, end);
            fit[count] = fit[count] && values[count] > -valueLimit / 1000000 && values[count] < valueLimit / 1000000;
        }
        ++count;
    }
    if (count < 2) return refuse(expected());
    if (!fit[0] || !fit[1]) return refuse("the coordinates in " + shown() + " do not fit in 32 bits");
    if (count == 3 && !fit[2]) return refuse("the decision value in " + shown() + " is too large");
    LearnerPixel pixel;
    pixel.x = static_cast<int>(values[0]), pixel.y = static_cast<int>(values[1]);
    pixel.hasValue = count == 3;
    pixel.value = values[2];
    pixel.fractional = fractional;
    if (fractional) {
        const long long size = (values[2] < 0 ? -values[2] : values[2]) * 1000000 + millionths;
        pixel.millionths = negative ? -size : size;
    }
    pixel.line = number;
    pixels.push_back(pixel);
    return true;
}

bool finish(std::vector<LearnerPixel>& pixels, ListProblem& problem) {
    if (!pixels.empty()) return true;
    problem = ListProblem{0, "the list holds no pixel"};
    return false;
}

bool tooLarge(size_t bytes, std::vector<LearnerPixel>& pixels, ListProblem& problem) {
    if (bytes <= MAX_LIST_BYTES) return false;
    pixels.clear();
    problem = ListProblem{0, std::string("larger than ") + MAX_LIST_TEXT};
    return true;
}

}  // namespace

bool readLearnerList(std::FILE* in, std::vector<LearnerPixel>& pixels, ListProblem& problem) {
    std::string text;
    char buffer[1 << 16];
    // One byte past the bound tells that there is more.
    for (size_t n; text.size() <= MAX_LIST_BYTES &&
                   (n = std::fread(buffer, 1, std::min(sizeof buffer, MAX_LIST_BYTES + 1 - text.size()), in)) > 0;)
        text.append(buffer, n);
    if (tooLarge(text.size(), pixels, problem)) return false;
    if (std::ferror(in)) {
        pixels.clear();
        problem = ListProblem{0, std::string("it cannot be read: ") + std::strerror(errno ? errno : EIO)};
        return false;
    }
    return readLearnerList(text, pixels, problem);
}

bool readLearnerList(const std::string& text, std::vector<LearnerPixel>& pixels, ListProblem& problem,
                     void (*progress)(double done, double total)) {
    if (tooLarge(text.size(), pixels, problem)) return false;
    pixels.clear();
    // A pixel's line takes four bytes at least ("0 0" and its line break).
    pixels.reserve(text.size() / 4 + 1);
    long long number = 1;
    for (size_t at = 0; at < text.size(); ++number) {
        if (progress && number % PROGRESS_EVERY == 0) progress(static_cast<double>(at), static_cast<double>(text.size()));
        const size_t end = std::min(text.find('\n', at), text.size());
        if (!readLine(text.data(), at, end, number, pixels, problem)) return false;
        at = end + 1;
    }
    return finish(pixels, problem);
}
