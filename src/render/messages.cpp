/*
 * Prints prefixed messages and plain text, and turns trouble on either standard stream into an
 * exit status of at least 2.
 */
#include "render/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

void message(const std::string& text) { std::fprintf(stderr, "quorl-render: %s\n", text.c_str()); }

int failWith(const std::string& text) {
    message(text);
    return 2;
}

int say(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return finalStatus(0);
}

int finalStatus(int status) {
    // Cleared so that a stale value isn't reported; an error flag from an earlier write may leave
    // it 0, hence EIO.
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        const int code = errno ? errno : EIO;
        std::clearerr(stdout);
        status = std::max(status, failWith(std::string("standard output: ") + std::strerror(code)));
    }
    if (std::fflush(stderr) != 0 || std::ferror(stderr)) status = std::max(status, 2);
    return status;
}
