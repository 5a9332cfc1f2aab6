#include "files/replace_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include "files/file_lock.h"

namespace {

// The temporaries being written (an image, an animation and a recording at
// most), for the signal handler: fixed buffers, since only
// async-signal-safe calls may touch them there.
constexpr int SLOTS = 4;
// What a temporary's name adds to the name it takes, before six random
// letters: distinct enough that no file of the user's is taken for one.
constexpr const char* TEMPORARY_MARK = ".quorl-";
constexpr size_t RANDOM_LETTERS = 6;
struct Pending {
    int folder;
    char name[NAME_MAX + 1];
};
Pending pending[SLOTS];
volatile sig_atomic_t inUse[SLOTS] = {};

void onSignal(int number) {
    for (int i = 0; i < SLOTS; ++i)
        if (inUse[i]) unlinkat(pending[i].folder, pending[i].name, 0);
    signal(number, SIG_DFL);
    raise(number);
}

int claimSlot(int folder, const std::string& temporary) {
    if (temporary.size() > NAME_MAX) return -1;
    for (int i = 0; i < SLOTS; ++i) {
        if (inUse[i]) continue;
        pending[i].folder = folder;
        std::memcpy(pending[i].name, temporary.c_str(), temporary.size() + 1);
        inUse[i] = 1;
        return i;
    }
    return -1;
}

void releaseSlot(Replacement& r) {
    if (r.slot >= 0) inUse[r.slot] = 0;
    r.slot = -1;
}

// Six of mkstemp's letters (A-Z, a-z, 0-9), drawn until they hold a
// capital, a small letter and a digit: a name no person gives a copy
// ("FILE.quorl-backup"), so that nothing but a temporary has the form.
bool mixed(const std::string& letters) {
    bool upper = false, lower = false, digit = false;
    for (unsigned char c : letters) {
        upper = upper || std::isupper(c), lower = lower || std::islower(c), digit = digit || std::isdigit(c);
        if (!std::isalnum(c)) return false;
    }
    return upper && lower && digit;
}

std::string randomLetters() {
    static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static unsigned counter = 0;
    std::string letters;
    do {
        unsigned char bytes[RANDOM_LETTERS] = {};
        if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
            const unsigned long mix = static_cast<unsigned long>(getpid()) * 2654435761UL ^ (++counter * 40503UL);
            for (size_t i = 0; i < sizeof bytes; ++i) bytes[i] = static_cast<unsigned char>(mix >> (i * 5));
        }
        letters.clear();
        for (unsigned char b : bytes) letters += LETTERS[b % (sizeof LETTERS - 1)];
    } while (!mixed(letters));
    return letters;
}

bool inGroup(gid_t group) {
    if (group == getegid()) return true;
    const int count = getgroups(0, nullptr);
    if (count <= 0) return false;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = getgroups(count, groups.data());
    for (int i = 0; i < got; ++i)
        if (groups[static_cast<size_t>(i)] == group) return true;
    return false;
}

// The mode and owner the new file must have.
int takeOn(int fd, const struct stat* like) {
    if (!like) {
        const mode_t mask = umask(0);
        umask(mask);
        return fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
    }
    struct stat made;
    if (fchmod(fd, like->st_mode & 07777) != 0 || fstat(fd, &made) != 0) return errno;
    if (made.st_uid == like->st_uid && made.st_gid == like->st_gid) return 0;
    return fchown(fd, like->st_uid, like->st_gid) == 0 ? 0 : errno;
}

int giveName(const Replacement& r, bool overwrite) {
    if (overwrite) return renameat(r.folder, r.temporary.c_str(), r.folder, r.name.c_str()) == 0 ? 0 : errno;
    if (renameat2(r.folder, r.temporary.c_str(), r.folder, r.name.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // Some file systems cannot rename without replacing; a hard link never
    // replaces either.
    if (errno != EINVAL && errno != ENOSYS) return errno;
    if (linkat(r.folder, r.temporary.c_str(), r.folder, r.name.c_str(), 0) != 0) return errno;
    unlinkat(r.folder, r.temporary.c_str(), 0);
    return 0;
}

// name.quorl-XXXXXX, exactly as beginReplacement names its temporaries.
bool temporaryOf(const std::string& entry, const std::string& name) {
    const std::string start = name + TEMPORARY_MARK;
    return entry.size() == start.size() + RANDOM_LETTERS && entry.compare(0, start.size(), start) == 0 &&
           mixed(entry.substr(start.size()));
}

// How much of a temporary's start its writer is shown.
constexpr size_t START_SHOWN = 64;

// Removes the file at entry if it is a stale temporary of the writer's.
bool removeIfStale(int folder, const std::string& entry, bool (*ours)(const std::string&)) {
    const int fd = openat(folder, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    char start[START_SHOWN];
    // Held while it is removed: no lock of any kind, then, on a writer's own.
    const bool mine = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == geteuid() &&
                      lockHolder(fd) == 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    const ssize_t n = mine ? pread(fd, start, sizeof start, 0) : -1;
    const bool gone = n > 0 && ours(std::string(start, static_cast<size_t>(n))) && unlinkat(folder, entry.c_str(), 0) == 0;
    close(fd);
    return gone;
}

}  // namespace

void removeStaleTemporaries(int folder, const std::string& name, bool (*ours)(const std::string& start)) {
    const int listing = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) return;
    DIR* entries = fdopendir(listing);
    if (!entries) {
        close(listing);
        return;
    }
    std::vector<std::string> found;
    while (const struct dirent* entry = readdir(entries))
        if (temporaryOf(entry->d_name, name)) found.push_back(entry->d_name);
    closedir(entries);
    for (const std::string& entry : found)
        removeIfStale(folder, entry, ours);
}

bool renameKeeps(const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_nlink != 1) return false;
    return geteuid() == 0 || (st.st_uid == geteuid() && inGroup(st.st_gid));
}

int beginReplacement(int folder, const std::string& name, const struct stat* like, Replacement& r) {
    r = Replacement{};
    r.folder = folder;
    r.name = name;
    int code = EEXIST;
    for (int attempt = 0; attempt < 100 && code == EEXIST; ++attempt) {
        r.temporary = name + TEMPORARY_MARK + randomLetters();
        r.fd = openat(folder, r.temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                      0600);
        code = r.fd >= 0 ? 0 : errno;
    }
    if (code != 0) {
        r.fd = -1;
        return code;
    }
    r.slot = claimSlot(folder, r.temporary);
    code = takeOn(r.fd, like);
    if (code == 0) code = lockForWriting(r.fd);
    if (code != 0) abandonReplacement(r);
    return code;
}

int completeReplacement(Replacement& r, bool overwrite) {
    int code = r.fd < 0 || fsync(r.fd) == 0 ? 0 : errno;
    if (code == 0) code = giveName(r, overwrite);
    if (code != 0) unlinkat(r.folder, r.temporary.c_str(), 0);
    releaseSlot(r);
    r.temporary.clear();
    return code;
}

void abandonReplacement(Replacement& r) {
    if (!r.temporary.empty()) unlinkat(r.folder, r.temporary.c_str(), 0);
    releaseSlot(r);
    r.temporary.clear();
    if (r.fd >= 0) close(r.fd);
    r.fd = -1;
}

void removeTemporariesOnSignals() {
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(number, onSignal);
}
