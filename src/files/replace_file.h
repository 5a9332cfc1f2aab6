#pragma once

#include <sys/stat.h>

#include <string>

// The one way a file is replaced here: a new file beside it, written whole,
// then renamed over it, so that whoever looks sees the old file whole or
// the new one whole. Each temporary is locked while it is written, and
// removed when the process is stopped by a signal.
struct Replacement {
    int folder = -1;        // where both names are; not owned
    std::string name;       // the name it takes at the end
    std::string temporary;  // its name meanwhile: name.quorl-XXXXXX
    int fd = -1;
    int slot = -1;          // where the signal clean-up finds it
};

// Whether a new file renamed over the one st describes loses nothing of it
// but its contents: it has no other hard links, and this process can give
// the new file its mode and owner.
bool renameKeeps(const struct stat& st);

// Makes the temporary, exclusively (never through a link, never over
// anything), with the mode and owner of like, or without like the mode a new
// file gets (0666 less the umask). 0, or errno.
int beginReplacement(int folder, const std::string& name, const struct stat* like, Replacement& r);

// Puts the temporary on disk (unless its descriptor was closed after its
// caller did) and gives it the name: over whatever has it when overwrite,
// only while the name is free otherwise. 0, or errno, and then the
// temporary is gone. The descriptor stays open either way.
int completeReplacement(Replacement& r, bool overwrite);

// Removes the temporary, if it is still there, and closes its descriptor.
void abandonReplacement(Replacement& r);

// Removes the temporaries of name that a killed writer left in folder:
// names exactly as beginReplacement makes them, regular files of this
// user's, of one link, that no process holds locked, whose first bytes
// the writer knows as its own (so that nothing but a writer's own is ever
// taken).
void removeStaleTemporaries(int folder, const std::string& name, bool (*ours)(const std::string& start));

// Temporaries still being written when SIGINT, SIGTERM, SIGHUP or SIGPIPE
// stops the process are removed.
void removeTemporariesOnSignals();
