#pragma once

#include "render/options.h"

// quorl-render --check: the findings of every descriptor named, printed as
// they are found, at most options.maxFindings per file. The status is the
// worst of the files: 0 clean, 1 findings, 2 unreadable.
int checkFiles(const Options& options);
