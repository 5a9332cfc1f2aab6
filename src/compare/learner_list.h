#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

// The pixels a learner's own program plotted, one a line, as people print
// them: "x y", "x,y", "(x, y)" or tab-separated, optionally followed by the
// decision value that chose the pixel; a minus sign may be '-' or the one
// quorl's own reports print (U+2212). Blank lines and lines starting with #
// are skipped; anything else refuses the whole list, and so does a list
// larger than MAX_LIST_BYTES.
inline constexpr std::size_t MAX_LIST_BYTES = std::size_t{64} << 20;
inline constexpr const char* MAX_LIST_TEXT = "64 MiB";

struct LearnerPixel {
    int x = 0, y = 0;
    bool hasValue = false;
    long long value = 0;     // its whole part, cut toward zero
    // A value written with decimals (an ellipse's p is a whole number of
    // quarters): exactly, in millionths, up to six decimals.
    bool fractional = false;
    long long millionths = 0;
    long long line = 0;  // in the list, from 1
};

struct ListProblem {
    long long line = 0;  // 0: the list as a whole
    std::string reason;
};

// False, with the first line that is not a pixel (or an empty list) and
// why, when the list is refused.
bool readLearnerList(std::FILE* in, std::vector<LearnerPixel>& pixels, ListProblem& problem);
// progress(done, total), when given, is told every so many lines how many
// of the text's bytes are read.
bool readLearnerList(const std::string& text, std::vector<LearnerPixel>& pixels, ListProblem& problem,
                     void (*progress)(double done, double total) = nullptr);
