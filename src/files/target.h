#pragma once

#include <sys/stat.h>

#include <string>

#include "files/shared_folder.h"

// Where a name given for writing leads, found once. The path is walked a
// name at a time from a folder held open, without following links; each
// symbolic link is read from what was opened and followed by hand, so that
// one planted in a shared folder (shared_folder.h) is refused, and nothing
// put under a name later changes where the walk went. From then on only
// the descriptors are used: the folder to make and rename a temporary in,
// and what has the name, reopened through its descriptor, never looked up
// by its name again. Errors are errno values.
struct Target {
    int folder = -1;          // the folder the name is in (O_PATH)
    std::string folderPath;   // that folder's path, links followed, for messages
    std::string name;         // the name there
    int fd = -1;              // what has the name (O_PATH); -1 while the name is free
    struct stat st{};         // what fd is
    bool systemLink = false;  // reached through the system's own links (/dev/stdout): written where it is
};

// Walks path. False with error set, or with planted set (planted.name not
// empty) when the walk would follow a link another user planted in a shared
// folder, or write a hard link there to their file.
bool openTarget(const std::string& path, Target& target, int& error, PlantedLink& planted);

// What has the name, opened again through the descriptor with flags
// (O_WRONLY, O_RDONLY, O_TRUNC ...): a descriptor, or -1 with errno set.
int reopenTarget(const Target& target, int flags);

// Whether this process may write what has the name as `> PATH`
// would, asked without opening it; for a free name, whether it may make
// one in the folder.
bool targetAllows(const Target& target);

// Whether nothing has the name yet.
bool freeName(const Target& target);

// Whether both lead to the same thing: one existing file, or one free name.
bool sameTarget(const Target& a, const Target& b);

// Whether the target is the existing file st describes.
bool targetIs(const Target& target, const struct stat& st);

// The target's descriptors, handed over: from is left empty.
Target handOver(Target& from);

// Lets go of both descriptors.
void closeTarget(Target& target);
