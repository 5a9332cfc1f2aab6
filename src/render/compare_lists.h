#pragma once

#include "render/options.h"

// quorl-render --compare FILE LIST...: each learner's list of pixels against
// the program's plotting of the descriptor FILE, a verdict line each and,
// unless --brief, why they part; with -o and one list, a picture of the
// list over the canvas. The status: 0 when every list is the program's, 1
// when any differs, 2 when a file cannot be read or a list is refused.
int compareLists(const Options& options);
