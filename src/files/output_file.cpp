#include "files/output_file.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool fail(int& error, int code = errno) {
    error = code;
    return false;
}

bool openInPlace(const std::string& path, OutputFile& out, int& error) {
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

// The folder part and the name part of a path.
void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// A replacement beside target, with like's mode and owner (a new file's
// without like); false when that cannot be had, and the caller then writes
// in place.
bool openBeside(const std::string& target, const struct stat* like, OutputFile& out) {
    std::string folderPath, name;
    splitPath(target, folderPath, name);
    if (name.empty()) return false;
    out.folder = open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (out.folder < 0) return false;
    if (beginReplacement(out.folder, name, like, out.replacement) == 0) {
        out.stream = fdopen(out.replacement.fd, "wb");
        if (out.stream) return true;
        abandonReplacement(out.replacement);
    }
    close(out.folder);
    out.folder = -1;
    return false;
}

// Where an existing file really lives, symbolic links followed.
bool resolvedTarget(const std::string& path, std::string& target) {
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return false;
    target = real;
    std::free(real);
    return true;
}

void letGoOfFolder(OutputFile& out) {
    if (out.folder >= 0) close(out.folder);
    out.folder = -1;
}

}  // namespace

bool outputAllowed(const std::string& path, int& error) {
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
    std::string folder, name;
    splitPath(path, folder, name);
    if (access(folder.c_str(), W_OK | X_OK) != 0) return fail(error);
    return true;
}

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && S_ISREG(first.st_mode) &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool openOutput(const std::string& path, OutputFile& out, int& error) {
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
        return openBeside(path, nullptr, out) || openInPlace(path, out, error);
    }
    std::string target;
    if (renameKeeps(old) && !underSystemFolders(path) && resolvedTarget(path, target) &&
        openBeside(target, &old, out))
        return true;
    return openInPlace(path, out, error);  // a pipe, a device, a file with other links
}

bool finishOutput(OutputFile& out, int& error) {
    errno = 0;
    const bool replacing = out.folder >= 0;
    int code = std::fflush(out.stream) == 0 && !std::ferror(out.stream) ? 0 : errno ? errno : EIO;
    if (code == 0 && replacing && fsync(fileno(out.stream)) != 0) code = errno;
    if (!out.standardOutput) {
        if (std::fclose(out.stream) != 0 && code == 0) code = errno ? errno : EIO;
        out.stream = nullptr;
        out.replacement.fd = -1;  // closed with the stream
    }
    if (code == 0 && replacing) code = completeReplacement(out.replacement, true);
    if (code == 0) {
        letGoOfFolder(out);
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
        out.replacement.fd = -1;  // closed with the stream
    }
    out.stream = nullptr;
    if (out.folder >= 0) abandonReplacement(out.replacement);
    letGoOfFolder(out);
}
