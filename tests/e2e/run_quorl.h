#pragma once

#include <string>
#include <vector>

// quorl run to its end, as a command line runs it.
struct Finished {
    int status;
    std::string out, err;
};

// Its output captured; as the unprivileged user "nobody" when asked and the
// test runs as root; without a display when asked.
Finished runQuorl(std::vector<std::string> args, bool asNobody = false, bool withoutDisplay = false);
