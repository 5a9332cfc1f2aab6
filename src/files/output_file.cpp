#include "files/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// The temporaries being written (an image and an animation at most), for the
// signal handler: fixed buffers, since only async-signal-safe calls may
// touch them there.
constexpr int SLOTS = 2;
char pendingTemporary[SLOTS][PATH_MAX + 16];
volatile sig_atomic_t temporaryPending[SLOTS] = {0, 0};

void onSignal(int number) {
    for (int i = 0; i < SLOTS; ++i)
        if (temporaryPending[i]) unlink(pendingTemporary[i]);
    signal(number, SIG_DFL);
    raise(number);
}

bool fail(std::string& error, int code = errno) {
    error = std::strerror(code);
    return false;
}

// Where an existing regular file really lives, symbolic links followed.
bool resolvedTarget(const std::string& path, std::string& target) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return false;
    target = real;
    std::free(real);
    return true;
}

bool openInPlace(const std::string& path, OutputFile& out, std::string& error) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return fail(error);
    out.stream = fdopen(fd, "wb");
    if (!out.stream) {
        close(fd);
        return fail(error);
    }
    out.inPlace = true;
    return true;
}

// Names of open files and devices: what they name is written as it is.
bool underSystemFolders(const std::string& path) {
    return path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
}

// A temporary beside the target with the target's mode and owner, so that
// renaming it into place changes nothing but the contents. False when that
// cannot be had; the caller then writes in place.
bool openBeside(const struct stat& old, bool exists, OutputFile& out) {
    std::string temporary = out.target + ".XXXXXX";
    int slot = 0;
    while (slot < SLOTS && temporaryPending[slot]) ++slot;
    if (slot == SLOTS || temporary.size() >= sizeof pendingTemporary[slot]) return false;
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    const mode_t mask = umask(0);
    umask(mask);
    bool same = fchmod(fd, exists ? old.st_mode & 07777 : 0666 & ~mask) == 0;
    if (same && exists) {
        struct stat made;
        same = fstat(fd, &made) == 0 &&
               ((made.st_uid == old.st_uid && made.st_gid == old.st_gid) || fchown(fd, old.st_uid, old.st_gid) == 0);
    }
    if (same) out.stream = fdopen(fd, "wb");
    if (!out.stream) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    out.temporary = temporary;
    out.slot = slot;
    std::memcpy(pendingTemporary[slot], temporary.c_str(), temporary.size() + 1);
    temporaryPending[slot] = 1;
    return true;
}

}  // namespace

bool outputAllowed(const std::string& path, std::string& error) {
    if (path == "-") return true;
    struct stat old;
    if (stat(path.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) return fail(error, EISDIR);
        // Only a regular file is opened to ask: opening a pipe wakes its
        // reader, who then reads an end of file when the probe closes it.
        if (!S_ISREG(old.st_mode)) return access(path.c_str(), W_OK) == 0 || fail(error);
        const int probe = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (probe < 0) return fail(error);
        close(probe);
        return true;
    }
    if (errno != ENOENT) return fail(error);
    struct stat link;
    if (lstat(path.c_str(), &link) == 0) return true;  // a link to nothing yet: written through
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return fail(error);
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && S_ISREG(first.st_mode) &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool openOutput(const std::string& path, OutputFile& out, std::string& error) {
    out = OutputFile{};
    out.path = path;
    if (path == "-") {
        out.stream = stdout;
        out.standardOutput = true;
        return true;
    }
    // Refused where `> PATH` is refused, without touching the file.
    if (!outputAllowed(path, error)) return false;
    struct stat old;
    if (stat(path.c_str(), &old) != 0) {
        struct stat link;
        if (lstat(path.c_str(), &link) == 0) return openInPlace(path, out, error);  // a link to nothing yet
        out.target = path;
        if (!openBeside(old, false, out)) return openInPlace(path, out, error);
        return true;
    }
    if (!S_ISREG(old.st_mode)) return openInPlace(path, out, error);  // a pipe, a device, a socket
    if (old.st_nlink == 1 && !underSystemFolders(path) && resolvedTarget(path, out.target) &&
        openBeside(old, true, out))
        return true;
    out.target.clear();
    return openInPlace(path, out, error);
}

bool finishOutput(OutputFile& out, std::string& error) {
    errno = 0;
    bool ok = std::fflush(out.stream) == 0 && !std::ferror(out.stream);
    if (ok && !out.standardOutput && !out.temporary.empty() && fsync(fileno(out.stream)) != 0) ok = false;
    int code = errno ? errno : EIO;
    if (!out.standardOutput) {
        if (std::fclose(out.stream) != 0 && ok) {
            ok = false;
            code = errno ? errno : EIO;
        }
        out.stream = nullptr;
    }
    if (ok && !out.temporary.empty() && std::rename(out.temporary.c_str(), out.target.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (ok) {
        if (out.slot >= 0) temporaryPending[out.slot] = 0;
        out.temporary.clear();
        return true;
    }
    abandonOutput(out);
    return fail(error, code);
}

void abandonOutput(OutputFile& out) {
    if (out.standardOutput) {
        __fpurge(stdout);  // what could not be written is dropped, not retried at exit
        std::clearerr(stdout);
    }
    if (out.stream && !out.standardOutput) {
        if (out.inPlace) (void)!ftruncate(fileno(out.stream), 0);
        std::fclose(out.stream);
    }
    out.stream = nullptr;
    if (!out.temporary.empty()) {
        unlink(out.temporary.c_str());
        if (out.slot >= 0) temporaryPending[out.slot] = 0;
        out.temporary.clear();
    }
}

void removeTemporaryOnSignals() {
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) signal(number, onSignal);
}
