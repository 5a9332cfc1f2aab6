#include "files/kept_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

bool fail(std::string& error, int code) {
    error = std::strerror(code);
    return false;
}

// The whole file, as a write lock. A record lock, so that another process
// can learn who holds it.
struct flock wholeFile(short type) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// File systems without locks say so in these ways; such a file is kept
// unlocked.
bool noLocksHere(int code) { return code == ENOLCK || code == EOPNOTSUPP || code == EINVAL; }

// Who holds a lock on the open regular file fd; 0 for none. Closing fd
// afterwards is the caller's: never do it on a file this process locked,
// since closing any descriptor of a file drops the process's locks on it.
pid_t holderOf(int fd) {
    struct stat st;
    struct flock lock = wholeFile(F_WRLCK);
    const bool held =
        fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    return held ? lock.l_pid : 0;
}

bool writeAll(int fd, const std::string& text, int& code) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            code = n < 0 ? errno : ENOSPC;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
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

// A name beside name that nothing has yet, made exclusively; its descriptor.
int makeTemporary(int folder, const std::string& name, std::string& temporary, int& code) {
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        const unsigned long mix = static_cast<unsigned long>(getpid()) * 2654435761UL ^
                                  static_cast<unsigned long>(std::time(nullptr)) ^ (++counter * 40503UL);
        std::snprintf(suffix, sizeof suffix, ".%06lx", mix & 0xffffffUL);
        temporary = name + suffix;
        const int fd = openat(folder, temporary.c_str(),
                              O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd >= 0) return fd;
        if (errno != EEXIST) break;
    }
    code = errno;
    return -1;
}

// Locks fd, newly made; false with code set when another process holds it.
bool lockNew(int fd, int& code) {
    struct flock lock = wholeFile(F_WRLCK);
    if (fcntl(fd, F_SETLK, &lock) == 0 || noLocksHere(errno)) return true;
    code = errno;
    return false;
}

// Gives temporary the name, replacing what has it only when overwrite.
bool giveName(int folder, const std::string& temporary, const std::string& name, bool overwrite, int& code) {
    if (overwrite) {
        if (renameat(folder, temporary.c_str(), folder, name.c_str()) == 0) return true;
    } else {
        if (renameat2(folder, temporary.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return true;
        // Some file systems cannot rename without replacing; a hard link
        // never replaces either.
        if ((errno == EINVAL || errno == ENOSYS) &&
            linkat(folder, temporary.c_str(), folder, name.c_str(), 0) == 0) {
            unlinkat(folder, temporary.c_str(), 0);
            return true;
        }
    }
    code = errno;
    return false;
}

// From now on the file kept is fd, under name.
void keepInstead(KeptFile& file, int fd, const std::string& name, off_t length) {
    if (file.fd >= 0) close(file.fd);
    file.fd = fd;
    file.name = name;
    file.length = length;
}

}  // namespace

pid_t lockHolder(const std::string& path) {
    // Only a regular file is opened to ask: opening a pipe would wake its
    // other end.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    const pid_t holder = holderOf(fd);
    close(fd);
    return holder;
}

std::string recorderHolding(const std::string& path) {
    const pid_t holder = lockHolder(path);
    if (holder == 0) return "";
    return "another quorl is recording into it (process " + (holder > 0 ? std::to_string(holder) : "unknown") + ")";
}

bool keepFile(const std::string& path, KeptFile& file, std::string& error, pid_t& holder) {
    holder = 0;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return fail(error, errno);
    const std::string resolved = real;
    std::free(real);
    const size_t slash = resolved.rfind('/');
    const std::string folderPath = slash == 0 ? "/" : resolved.substr(0, slash);
    const std::string name = resolved.substr(slash + 1);
    const int folder = open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return fail(error, errno);
    const int fd = openat(folder, name.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    struct flock lock = wholeFile(F_WRLCK);
    int code = 0;
    if (fd < 0) {
        code = errno;
    } else if (fcntl(fd, F_SETLK, &lock) != 0 && !noLocksHere(errno)) {
        struct flock other = wholeFile(F_WRLCK);
        holder = fcntl(fd, F_GETLK, &other) == 0 && other.l_type != F_UNLCK ? other.l_pid : -1;
    }
    struct stat st;
    if (fd >= 0 && holder == 0 && fstat(fd, &st) != 0) code = errno;
    if (code != 0 || holder != 0) {
        if (fd >= 0) close(fd);
        close(folder);
        return code != 0 ? fail(error, code) : false;
    }
    file.folder = folder;
    file.folderPath = folderPath;
    file.name = name;
    file.fd = fd;
    file.length = st.st_size;
    return true;
}

KeptState checkKept(const KeptFile& file, struct stat& named) {
    if (fstatat(file.folder, file.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        struct stat folder;
        // A removed folder keeps no link to itself.
        if (fstat(file.folder, &folder) == 0 && folder.st_nlink == 0) return KeptState::FOLDER_GONE;
        return KeptState::GONE;
    }
    struct stat kept;
    if (fstat(file.fd, &kept) != 0 || named.st_dev != kept.st_dev || named.st_ino != kept.st_ino)
        return KeptState::REPLACED;
    return kept.st_size == file.length ? KeptState::SAME : KeptState::RESIZED;
}

pid_t nameLockHolder(const KeptFile& file) {
    const int fd = openat(file.folder, file.name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return 0;
    struct stat st, kept;
    // Never the file kept here: closing fd would drop this process's lock.
    const bool ours = fstat(fd, &st) == 0 && fstat(file.fd, &kept) == 0 && st.st_dev == kept.st_dev &&
                      st.st_ino == kept.st_ino;
    if (ours) return 0;  // left open, rather than drop the lock: callers ask only of another file
    const pid_t holder = holderOf(fd);
    close(fd);
    return holder;
}

bool appendLines(KeptFile& file, const std::string& text, std::string& error) {
    struct stat st;
    if (fstat(file.fd, &st) != 0) return fail(error, errno);
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(file.fd, text.data() + done, text.size() - done);
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            // A line cut short would end every replay there: only whole
            // lines stay.
            const size_t lastBreak = text.rfind('\n', done == 0 ? 0 : done - 1);
            const size_t whole = done == 0 || lastBreak == std::string::npos ? 0 : lastBreak + 1;
            if (ftruncate(file.fd, st.st_size + static_cast<off_t>(whole)) == 0)
                file.length = st.st_size + static_cast<off_t>(whole);
            return fail(error, code);
        }
        done += static_cast<size_t>(n);
    }
    file.length = st.st_size + static_cast<off_t>(done);
    return true;
}

bool truncateKept(KeptFile& file, off_t length, std::string& error) {
    if (ftruncate(file.fd, length) != 0) return fail(error, errno);
    file.length = length;
    return true;
}

bool rewriteLines(KeptFile& file, const std::string& text, std::string& error) {
    if (ftruncate(file.fd, 0) != 0) return fail(error, errno);
    file.length = 0;
    return appendLines(file, text, error);
}

bool replaceable(const KeptFile& file) {
    struct stat st;
    if (fstat(file.fd, &st) != 0 || st.st_nlink != 1) return false;
    return geteuid() == 0 || (st.st_uid == geteuid() && inGroup(st.st_gid));
}

bool replaceKept(KeptFile& file, const std::string& text, const struct stat& like, bool overwrite,
                 std::string& error) {
    std::string temporary;
    int code = 0;
    const int fd = makeTemporary(file.folder, file.name, temporary, code);
    if (fd < 0) return fail(error, code);
    struct stat made;
    bool ok = fchmod(fd, like.st_mode & 07777) == 0 && fstat(fd, &made) == 0 &&
              ((made.st_uid == like.st_uid && made.st_gid == like.st_gid) || fchown(fd, like.st_uid, like.st_gid) == 0);
    if (!ok) code = errno;
    ok = ok && lockNew(fd, code) && writeAll(fd, text, code);
    if (ok && fsync(fd) != 0) ok = false, code = errno;
    ok = ok && giveName(file.folder, temporary, file.name, overwrite, code);
    if (!ok) {
        unlinkat(file.folder, temporary.c_str(), 0);
        close(fd);
        return fail(error, code);
    }
    keepInstead(file, fd, file.name, static_cast<off_t>(text.size()));
    return true;
}

bool keepNewFile(KeptFile& file, const std::string& name, const std::string& text, std::string& error) {
    const int fd = openat(file.folder, name.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return fail(error, errno);
    int code = 0;
    if (!lockNew(fd, code) || !writeAll(fd, text, code)) {
        unlinkat(file.folder, name.c_str(), 0);
        close(fd);
        return fail(error, code);
    }
    keepInstead(file, fd, name, static_cast<off_t>(text.size()));
    return true;
}

std::string pathInFolder(const KeptFile& file, const std::string& name) {
    return file.folderPath == "/" ? "/" + name : file.folderPath + "/" + name;
}

void closeKept(KeptFile& file) {
    if (file.fd >= 0) close(file.fd);
    if (file.folder >= 0) close(file.folder);
    file = KeptFile{};
}
