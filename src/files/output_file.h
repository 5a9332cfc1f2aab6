#pragma once

#include <cstdio>
#include <string>

// An output named on the command line, written as `> PATH` would write it:
// through symbolic links, straight into pipes and devices, keeping an
// existing file's mode and owner, refused where the user may not write.
// A regular file is written beside its target and renamed over it once
// complete, wherever that keeps the file's mode, owner and links; otherwise
// it is written in place and emptied again if writing fails. "-" is
// standard output.
struct OutputFile {
    std::string path;         // as given, for messages
    std::FILE* stream = nullptr;
    std::string temporary;    // written here, then renamed to target
    int slot = -1;            // where the signal handler finds the temporary
    std::string target;
    bool inPlace = false;     // an existing regular file written directly
    bool standardOutput = false;
};

// Whether openOutput would take path, found out without touching anything;
// false, with the reason, where it would refuse it.
bool outputAllowed(const std::string& path, std::string& error);

// Whether two names, links followed, name one existing regular file.
bool sameFile(const std::string& a, const std::string& b);

// Opens the output; on failure, error says why (strerror's words).
bool openOutput(const std::string& path, OutputFile& out, std::string& error);

// Completes the output. On failure nothing that looks complete is left.
bool finishOutput(OutputFile& out, std::string& error);

// Gives the output up, as after a failed write.
void abandonOutput(OutputFile& out);

// Removes a temporary file still being written when the process is stopped
// by SIGINT, SIGTERM, SIGHUP or SIGPIPE.
void removeTemporaryOnSignals();
