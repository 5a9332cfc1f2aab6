#include "files/shared_folder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Whether a name in folder, owned by owner, was planted by someone else.
bool plantedIn(const std::string& folder, uid_t owner) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return false;
    const bool shared = (st.st_mode & S_ISVTX) && (st.st_mode & S_IWOTH);
    return shared && owner != geteuid() && owner != st.st_uid;
}

std::string folderOf(const std::string& prefix) {
    const size_t slash = prefix.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : prefix.substr(0, slash);
}

}  // namespace

bool plantedLinkOnTheWay(const std::string& path, PlantedLink& link) {
    // Each name along the path as given, links before it followed.
    for (size_t end = path.find('/', 1); ; end = path.find('/', end + 1)) {
        const std::string prefix = path.substr(0, end);
        struct stat st;
        const bool last = end == std::string::npos;
        if (!prefix.empty() && lstat(prefix.c_str(), &st) == 0) {
            const bool hard = last && S_ISREG(st.st_mode) && st.st_nlink > 1;
            if ((S_ISLNK(st.st_mode) || hard) && plantedIn(folderOf(prefix), st.st_uid)) {
                link = PlantedLink{prefix, st.st_uid, S_ISLNK(st.st_mode)};
                return true;
            }
        }
        if (last) return false;
    }
}

std::string ownerName(uid_t owner) {
    const struct passwd* user = getpwuid(owner);
    return user && user->pw_name ? user->pw_name : "user " + std::to_string(owner);
}
