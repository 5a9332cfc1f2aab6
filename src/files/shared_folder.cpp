#include "files/shared_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

bool plantedIn(int folder, uid_t owner) {
    struct stat st;
    if (fstat(folder, &st) != 0) return false;
    const bool shared = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
    return shared && owner != geteuid() && owner != st.st_uid;
}

std::string ownerName(uid_t owner) {
    const struct passwd* user = getpwuid(owner);
    return user && user->pw_name ? user->pw_name : "user " + std::to_string(owner);
}
