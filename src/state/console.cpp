/*
 * Sends console text to the installed sink or, when there is none, to standard output.
 */
#include "state/console.h"

#include <cstdio>

static ConsoleSink consoleSink = nullptr;

void setConsoleSink(ConsoleSink sink) { consoleSink = sink; }

void consoleWrite(const std::string& text, bool flush) {
    if (consoleSink) {
        // The sink is not told about flush.
        consoleSink(text);
        return;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (flush) std::fflush(stdout);
}
