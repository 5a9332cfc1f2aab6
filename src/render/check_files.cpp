/*
 * Runs the descriptor checker over the named files and prints its findings on standard error.
 * checkFile opens one file, gives checkDescriptor a token reader and a callback that prints and
 * counts, then turns the counts or a read error into a status. checkFiles goes on to the next file
 * after a failure and keeps the highest status.
 */
#include "render/check_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "descriptor/descriptor_check.h"
#include "descriptor/printable.h"
#include "render/input_file.h"
#include "render/messages.h"

namespace {

int checkFile(const std::string& path, const Options& o) {
    std::string error;
    std::FILE* file = openInput(path, error);
    const std::string name = printable(inputName(path));
    if (!file) return failWith(name + ": " + error);
    long long shown = 0, hidden = 0, failing = 0;
    const auto report = [&](const Finding& f) {
        // Notes use up the limit but leave the status alone. Hidden findings still count: with a
        // limit of 2 and five errors, two are printed, three hidden, and the status is 1.
        if (f.severity != Severity::NOTE) ++failing;
        if (o.maxFindings != 0 && shown >= o.maxFindings) {
            ++hidden;
            return;
        }
        ++shown;
        std::fprintf(stderr, "%s:%lld:%lld: %s: %s\n", name.c_str(), f.line, f.column, severityName(f.severity),
                     f.message.c_str());
    };
    TokenReader in(file, MAX_INPUT_BYTES);
    errno = 0;
    checkDescriptor(in, CheckedCanvas{o.width, o.height, o.pixelSize, !o.windowGiven}, report);
    // Read before closeInput, since the stream's error flag is gone once it is closed.
    const int readError = std::ferror(file) ? (errno ? errno : EIO) : 0;
    const bool tooLarge = !readError && moreThanLimit(in);
    closeInput(file);
    if (hidden > 0)
        message(name + ": " + std::to_string(hidden) + " more finding" + (hidden == 1 ? "" : "s") +
                " not shown (--max-findings=0 shows them all)");
    if (readError) return failWith(name + ": " + std::strerror(readError));
    if (tooLarge) return failWith(name + ": larger than " + MAX_INPUT_TEXT + ": not checked past it");
    return failing > 0 ? 1 : 0;
}

}  // namespace

int checkFiles(const Options& options) {
    int worst = 0;
    for (const std::string& path : options.descriptors) worst = std::max(worst, checkFile(path, options));
    return worst;
}
