#pragma once

#include <functional>
#include <string>
#include <vector>

#include "compare/learner_list.h"
#include "compare/quorl_plots.h"

// Where a learner's list parts from the program's plotting, and why. Equal
// means the same pixels in the same plotting order; within one pass of a
// circle the order of its symmetric points is free, and a pixel plotted
// twice there (on the axes, on the diagonal) is no difference.

struct Comparison {
    bool same = false;
    long long quorlPlots = 0, learnerPixels = 0;
    // The first plot that differs, from 1; quorl's pixel there (none past
    // its last plot) and the learner's (none past the list's end).
    long long plot = 0;
    bool quorlHas = false, learnerHas = false;
    Pixel quorl, learner;
    long long learnerLine = 0;
    // The first decision value the learner gave that is not the program's.
    long long valuePlot = 0, valueLine = 0, learnerValue = 0, quorlD = 0, quorlP = 0;
    bool valueDiffers = false, valueIsCircles = false;
    bool valueInQuarters = false;  // an ellipse's: quorlD is 4p
    bool learnerFractional = false;
    long long learnerMillionths = 0;  // the learner's value, when written with decimals
    // The plots that agree before the first difference; the pixels in one
    // list and not the other (the first few and how many); pixels the
    // learner lists more often than the program plots them.
    long long agree = 0;
    std::vector<Pixel> onlyLearner, onlyQuorl, repeated;  // at most FIRST_FEW each
    long long onlyLearnerCount = 0, onlyQuorlCount = 0, repeatedCount = 0;
    // Which of the learner's pixels each plot kept was matched with (-1:
    // none); the plots past those kept matched none.
    std::vector<int> matched;
    // The usual systematic mistakes that explain the difference, each a sentence.
    std::vector<std::string> diagnoses;
    // The tools' words for the first plot that differs: why quorl plots there.
    std::string reason;
};

// The canvas the shape was drawn on, in grid pixels.
struct Grid {
    long long cols = 0, rows = 0;
};

// The direction a line record was given in, first point to second, read
// from the descriptor at the record's place; false where there is none (a
// line drawn by hand), and the direction it was walked in is taken instead.
using GivenLine = std::function<bool(long long line, long long column, long long& dx, long long& dy)>;

// The tools' words for plot k (from 1), found out again: the words of every
// plot are not kept, only those the report needs.
using WordsAt = std::function<std::string(long long k)>;

Comparison compare(const PlotCollector& program, const std::vector<LearnerPixel>& learner, const Grid& grid,
                   const GivenLine& given = nullptr, const WordsAt& wordsAt = nullptr);
