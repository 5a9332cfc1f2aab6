#pragma once

#include <sys/types.h>

#include <string>

// The kernel's rules for links in shared folders, applied here whether the
// kernel applies them or not: in a folder that is sticky and
// world-writable (as /tmp is), anyone can plant a name, so a symbolic link
// there is followed, and a file with other hard links written, only when
// its owner is this user or the folder's owner.
struct PlantedLink {
    std::string name;   // the link, as far along the path as it stands
    uid_t owner = 0;
    bool symbolic = false;  // a symbolic link; otherwise a hard link
};

// Whether a name in the open folder, owned by owner, was planted by someone
// else.
bool plantedIn(int folder, uid_t owner);

// The owner's name, or their number where the system has no name for them.
std::string ownerName(uid_t owner);
