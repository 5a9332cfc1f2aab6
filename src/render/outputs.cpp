/*
 * Wraps the steps an output goes through so that a failure comes back as a finished message in
 * why. One OutputFile passes along: findNamedOutput fills it, outputIsNoInput compares it with an
 * input, and startNamedOutput begins the writing.
 */
#include "render/outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "descriptor/printable.h"
#include "record/recorder.h"
#include "render/input_file.h"

bool findNamedOutput(const std::string& path, OutputFile& out, std::string& why) {
    if (path == "-" && isatty(STDOUT_FILENO)) {
        why = "standard output is a terminal: no image is written there (redirect it, or name a file)";
        return false;
    }
    OutputProblem problem;
    if (findOutput(path, out, problem)) return true;
    why = printable(path) + ": " + printable(refusalWords(path, problem));
    return false;
}

bool outputIsNoInput(const OutputFile& out, const std::string& input, const std::string& what, std::string& why) {
    struct stat read;
    const bool known = input == "-" ? fstat(STDIN_FILENO, &read) == 0 : stat(input.c_str(), &read) == 0;
    // Passes an input that can't be examined or isn't a regular file, such as a pipe or terminal.
    // The comparison uses what stat reports, not the spelling of the paths.
    if (!known || !S_ISREG(read.st_mode) || !outputIs(out, read)) return true;
    why = printable(out.path) + ": is " + what + " " + printable(inputName(input)) + " itself: not overwritten";
    return false;
}

bool startNamedOutput(OutputFile& out, std::string& why) {
    int error = 0;
    if (startOutput(out, error)) return true;
    why = outputName(out) + ": " + std::strerror(error);
    return false;
}

std::string outputName(const OutputFile& out) {
    return out.standardOutput ? "standard output" : printable(out.path);
}
