#pragma once

#include <cstdio>
#include <string>

#include "files/replace_file.h"

// An output named on the command line, written as `> PATH` would write it:
// through symbolic links, straight into pipes and devices, keeping an
// existing file's mode and owner, refused where the user may not write.
// A regular file is written beside its target and renamed over it once
// complete, wherever that keeps the file's mode, owner and links; otherwise
// it is written in place and emptied again if writing fails. "-" is
// standard output. Errors are errno values.
struct OutputFile {
    std::string path;  // as given, for messages
    std::FILE* stream = nullptr;
    int folder = -1;   // the target's folder, while a replacement is written there
    Replacement replacement;
    bool inPlace = false;  // an existing file written directly
    bool standardOutput = false;
};

// Whether openOutput would take path, found out without touching anything.
bool outputAllowed(const std::string& path, int& error);

// Whether two names, links followed, name one existing regular file.
bool sameFile(const std::string& a, const std::string& b);

bool openOutput(const std::string& path, OutputFile& out, int& error);

// Completes the output. On failure nothing that looks complete is left.
bool finishOutput(OutputFile& out, int& error);

// Gives the output up, as after a failed write.
void abandonOutput(OutputFile& out);
