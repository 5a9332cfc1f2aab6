#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

#include "files/target.h"

// A file a program keeps open to add whole lines to, for as long as it runs,
// while other programs may change it under its name. It is locked against a
// second keeper (file_lock.h). Its folder is held open from the start, and
// its name is looked at there without following links, so no link that
// appears later is written through. Errors are errno values.
struct KeptFile {
    int folder = -1;          // the folder it was started in
    std::string folderPath;   // where that folder was then, for messages
    std::string name;         // its name in that folder
    int fd = -1;
    off_t length = 0;   // the file's length after the last write
};

// Starts keeping text, made of whole lines, in the target found
// (target.h), which is handed over: a new file renamed over the name
// wherever that keeps the file's mode, owner and links, otherwise the file
// itself written again (or the free name made exclusively); locked before
// anything is written. False with error set when it cannot be written;
// false with holder set when another process has it locked (-1 for one
// that cannot be named).
bool startKept(KeptFile& file, Target& target, const std::string& text, int& error, pid_t& holder);

// Starts keeping the existing file at path as it is, opened to add to and
// locked; false as startKept.
bool keepFile(const std::string& path, KeptFile& file, int& error, pid_t& holder);

// What is under the file's name now, links not followed; named is what
// stands there (for REPLACED).
enum class KeptState {
    SAME,         // the same file, as long as it was left
    RESIZED,      // the same file, truncated or added to by someone else
    REPLACED,     // another file, link or thing has the name
    GONE,         // nothing has the name (moved or removed)
    FOLDER_GONE,  // the folder itself was removed
};
KeptState checkKept(const KeptFile& file, struct stat& named);

// The process holding a lock on what now has the file's name; 0 for none.
pid_t nameLockHolder(const KeptFile& file);

// Adds text, made of whole lines. On failure the file is cut back to the
// end of the last whole line written, from its real length: no part of a
// line is left, and nothing is ever added to fill.
bool appendLines(KeptFile& file, const std::string& text, int& error);

// Cuts the file back to its first length bytes, in one step.
bool truncateKept(KeptFile& file, off_t length, int& error);

// Empties the file and writes text, made of whole lines, in its place: for
// a file whose hard links must be kept, which a rename would break.
bool rewriteLines(KeptFile& file, const std::string& text, int& error);

// Whether the file kept can be replaced by a new one (replace_file.h).
bool replaceable(const KeptFile& file);

// Writes text to a new file beside, with the mode and owner of like (a new
// file's without like), locked before it takes the name, and renames it
// into place. With overwrite false
// the name must be free (nothing is replaced that appeared meanwhile). The
// new file is kept from then on. On failure nothing changed.
bool replaceKept(KeptFile& file, const std::string& text, const struct stat* like, bool overwrite, int& error);

// Makes a new file under name in the same folder, exclusively (never through
// a link, never over anything), writes text to it, and keeps it from then
// on (EEXIST when the name is taken).
bool keepNewFile(KeptFile& file, const std::string& name, const std::string& text, int& error);

// The path of a name in the kept file's folder, for messages.
std::string pathInFolder(const KeptFile& file, const std::string& name);

// Lets go of the file and its lock, and of its folder.
void closeKept(KeptFile& file);
