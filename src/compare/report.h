#pragma once

#include <string>
#include <vector>

#include "compare/comparison.h"

// A comparison in words, the same for quorl-render --compare and the page.

// "NAME: the same as quorl's plotting (N plots)" or "NAME: differs at plot K".
std::string verdictLine(const std::string& name, const Comparison& c);

// The explanation after the verdict, one sentence a line: both pixels at
// the first difference and the program's reason there (from its words for
// that plot), the first decision value that differs, what agrees, what is
// in one list only, and the usual mistakes that explain it.
std::vector<std::string> explanation(const Comparison& c);

