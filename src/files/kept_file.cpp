#include "files/kept_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

pid_t lockHolder(const std::string& path) {
    int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return 0;
    struct stat st;
    struct flock lock = wholeFile(F_WRLCK);
    const bool held = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_GETLK, &lock) == 0 &&
                      lock.l_type != F_UNLCK;
    close(fd);
    return held ? lock.l_pid : 0;
}

bool keepFile(const std::string& path, KeptFile& file, std::string& error, pid_t& holder) {
    holder = 0;
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    struct flock lock = wholeFile(F_WRLCK);
    if (fcntl(fd, F_SETLK, &lock) != 0 && !noLocksHere(errno)) {
        struct flock other = wholeFile(F_WRLCK);
        holder = fcntl(fd, F_GETLK, &other) == 0 && other.l_type != F_UNLCK ? other.l_pid : -1;
        close(fd);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0) {
        const int code = errno;
        close(fd);
        return fail(error, code);
    }
    file.fd = fd;
    file.length = st.st_size;
    return true;
}

KeptState checkKept(const std::string& path, const KeptFile& file) {
    struct stat named, kept;
    if (stat(path.c_str(), &named) != 0) return KeptState::GONE;
    if (fstat(file.fd, &kept) != 0 || named.st_dev != kept.st_dev || named.st_ino != kept.st_ino)
        return KeptState::REPLACED;
    return kept.st_size == file.length ? KeptState::SAME : KeptState::RESIZED;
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

bool rewriteLines(KeptFile& file, const std::string& text, std::string& error) {
    if (ftruncate(file.fd, 0) != 0) return fail(error, errno);
    file.length = 0;
    return appendLines(file, text, error);
}

void closeKept(KeptFile& file) {
    if (file.fd >= 0) close(file.fd);
    file = KeptFile{};
}
