#pragma once

#include <sys/types.h>

#include <string>

// A file a program keeps open to add whole lines to, for as long as it runs,
// while other programs may change it under its name. It is locked against a
// second keeper with the operating system's advisory lock, which goes when
// the process does; where the file system has no locks it is kept unlocked.
struct KeptFile {
    int fd = -1;
    off_t length = 0;  // the file's length after the last write
};

// The process holding a lock on the regular file at path; 0 for none.
pid_t lockHolder(const std::string& path);

// Opens the file at path, which exists, to add to it, and locks it. False,
// with strerror's words, when it cannot be opened; false with holder set
// when another process has it locked.
bool keepFile(const std::string& path, KeptFile& file, std::string& error, pid_t& holder);

// What became of the file under its name since the last write.
enum class KeptState {
    SAME,      // the same file, as long as it was left
    RESIZED,   // the same file, truncated or added to by someone else
    REPLACED,  // another file has the name (an editor's save, a rename over it)
    GONE,      // nothing has the name (moved or removed, or its folder removed)
};
KeptState checkKept(const std::string& path, const KeptFile& file);

// Adds text, made of whole lines. On failure, strerror's words, and the file
// is cut back to the end of the last whole line written, from its real
// length: no part of a line is left, and nothing is ever added to fill.
bool appendLines(KeptFile& file, const std::string& text, std::string& error);

// Empties the file and writes text, made of whole lines, in its place.
bool rewriteLines(KeptFile& file, const std::string& text, std::string& error);

// Lets go of the file and its lock.
void closeKept(KeptFile& file);
