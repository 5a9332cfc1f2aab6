#pragma once

// Another user of the machine, for tests that plant what a stranger could:
// made once with useradd -M (no home, no login) and left, as it owns
// nothing outside the tests' own folders.
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace other_user {

constexpr const char* NAME = "quorl-race";

// The user's id; 0 with why set where there can be none (not root, no useradd).
inline uid_t make(std::string& why) {
    if (geteuid() != 0) {
        why = "needs root, to act as another user";
        return 0;
    }
    if (!getpwnam(NAME)) {
        // Two suites may ask at once: whichever adds it, both find it after.
        const std::string add = std::string("useradd -M -r -s /usr/sbin/nologin ") + NAME + " >/dev/null 2>&1";
        (void)!std::system(add.c_str());
    }
    const struct passwd* user = getpwnam(NAME);
    if (!user) {
        why = "no other user could be made with useradd -M";
        return 0;
    }
    return user->pw_uid;
}

// The user's group.
inline gid_t groupOf(uid_t uid) {
    const struct passwd* user = getpwuid(uid);
    return user ? user->pw_gid : static_cast<gid_t>(uid);
}

}  // namespace other_user
