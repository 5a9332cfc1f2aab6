#include "render/outputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "descriptor/printable.h"
#include "record/recorder.h"
#include "render/input_file.h"

std::string findNamedOutput(const std::string& path, OutputFile& out) {
    if (path == "-" && isatty(STDOUT_FILENO))
        return "standard output is a terminal: no image is written there (redirect it, or name a file)";
    OutputProblem problem;
    return findOutput(path, out, problem) ? "" : printable(path) + ": " + printable(refusalWords(path, problem));
}

std::string outputIsAnInput(const OutputFile& out, const std::string& input, const std::string& what) {
    struct stat read;
    const bool known = input == "-" ? fstat(STDIN_FILENO, &read) == 0 : stat(input.c_str(), &read) == 0;
    if (!known || !S_ISREG(read.st_mode) || !outputIs(out, read)) return "";
    return printable(out.path) + ": is " + what + " " + printable(inputName(input)) + " itself: not overwritten";
}

std::string startNamedOutput(OutputFile& out) {
    int error = 0;
    return startOutput(out, error) ? "" : outputName(out) + ": " + std::strerror(error);
}

std::string outputName(const OutputFile& out) {
    return out.standardOutput ? "standard output" : printable(out.path);
}
