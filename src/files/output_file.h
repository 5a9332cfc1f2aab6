#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <string>

#include "files/replace_file.h"
#include "files/shared_folder.h"
#include "files/target.h"

// An output named on the command line, written as `> PATH` would write it:
// through symbolic links, straight into pipes and devices, keeping an
// existing file's mode and owner, refused where the user may not write.
// A regular file is written beside its target and renamed over it once
// complete, wherever that keeps the file's mode, owner and links; otherwise
// it is written in place and emptied again if writing fails. "-" is
// standard output. Where the name leads is found once (target.h), before
// anything is written, and never looked up again. Errors are errno values.
struct OutputFile {
    std::string path;  // as given, for messages
    Target target;
    std::FILE* stream = nullptr;
    Replacement replacement;  // while a new file is written beside the target
    bool replacing = false;
    bool inPlace = false;  // an existing file written directly
    bool standardOutput = false;
};

// Why an output is refused.
struct OutputProblem {
    int error = 0;        // errno, or 0
    PlantedLink planted;  // set (its name not empty) for a link another user planted on the way
    pid_t holder = 0;     // a process holding the file locked (file_lock.h), -1 when it cannot be named
};

// Finds where path leads and whether it may be written there, touching
// nothing (a pipe is not even opened). False, with the problem.
bool findOutput(const std::string& path, OutputFile& out, OutputProblem& problem);

// Whether the output found is the existing file st describes.
bool outputIs(const OutputFile& out, const struct stat& st);

// Starts writing the output found.
bool startOutput(OutputFile& out, int& error);

// Completes the output. On failure nothing that looks complete is left.
bool finishOutput(OutputFile& out, int& error);

// Gives the output up, before it was started or as after a failed write.
void abandonOutput(OutputFile& out);
