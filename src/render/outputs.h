#pragma once

#include <string>
#include <vector>

#include "files/output_file.h"

// The outputs named on quorl-render's command line, each found once before
// any replay or comparison (files/output_file.h) and refused in the same
// words as quorl's --record. Each returns false with why: what is wrong, in
// full, for main to print.

// Finds the output path; standard output only when it is not a terminal.
bool findNamedOutput(const std::string& path, OutputFile& out, std::string& why);

// Refuses an output that is one of the inputs (the descriptor, or a list,
// "-" for standard input), by whatever name: writing it would destroy what
// is read. what says what the input is ("the descriptor", "the list").
bool outputIsNoInput(const OutputFile& out, const std::string& input, const std::string& what, std::string& why);

// Starts writing an output found.
bool startNamedOutput(OutputFile& out, std::string& why);

// The name an output's messages give it.
std::string outputName(const OutputFile& out);
