#include "files/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

struct flock wholeFile(short type) {
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    return lock;
}

// File systems without locks say so in these ways.
bool noLocksHere(int code) { return code == ENOLCK || code == EOPNOTSUPP || code == EINVAL; }

}  // namespace

int lockForWriting(int fd) {
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return EAGAIN;
        if (!noLocksHere(errno)) return errno;
    }
    struct flock lock = wholeFile(F_WRLCK);
    if (fcntl(fd, F_SETLK, &lock) == 0 || noLocksHere(errno)) return 0;
    const int code = errno == EACCES ? EAGAIN : errno;
    flock(fd, LOCK_UN);
    return code;
}

void renewNamingLock(int fd) {
    struct flock lock = wholeFile(F_WRLCK);
    (void)fcntl(fd, F_SETLK, &lock);
}

pid_t lockHolder(int fd) {
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    struct flock lock = wholeFile(F_WRLCK);
    if (fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK) return lock.l_pid > 0 ? lock.l_pid : -1;
    // No record lock, which a stray close may have dropped: the lock on the
    // open file still tells that someone holds it.
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
        flock(fd, LOCK_UN);
        return 0;
    }
    return errno == EWOULDBLOCK ? -1 : 0;
}

pid_t lockHolderAt(const std::string& path) {
    // Only a regular file is opened to ask: opening a pipe would wake its
    // other end.
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    const pid_t holder = lockHolder(fd);
    close(fd);
    return holder;
}
