/*
 * Opens, names, copies and closes a descriptor's stream, with - standing for standard input. A
 * stream from openInput may go through rereadable, which takes it over and returns either the same
 * stream or a copy; closeInput then ends whichever it was.
 */
#include "render/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

std::FILE* openInput(const std::string& path, std::string& error) {
    if (path == "-") return stdin;
    const int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    struct stat info;
    std::FILE* file = nullptr;
    int code = 0;
    // fstat asks about the file already opened, not the path again. Once fdopen succeeds the
    // stream owns fd, so only the failures close it by hand.
    if (fstat(fd, &info) != 0) code = errno;
    else if (S_ISDIR(info.st_mode)) code = EISDIR;
    else if (!(file = fdopen(fd, "r"))) code = errno;
    if (!file) {
        close(fd);
        error = std::strerror(code);
    }
    return file;
}

void closeInput(std::FILE* file) {
    if (file && file != stdin) std::fclose(file);
}


std::string inputName(const std::string& path) { return path == "-" ? "standard input" : path; }

std::FILE* rereadable(std::FILE* file, long long limit, std::string& error) {
    // Moves nothing; it only finds out whether the stream can seek.
    if (std::fseek(file, 0, SEEK_CUR) == 0) return file;
    std::FILE* copy = std::tmpfile();
    if (!copy) {
        error = std::strerror(errno);
        closeInput(file);
        return nullptr;
    }
    char buffer[1 << 16];
    // The extra byte lets a reader still notice an input over the limit: with a limit of 10, a
    // pipe of 15 bytes leaves a copy of 11.
    long long left = limit + 1;
    size_t n;
    while (left > 0 && (n = std::fread(buffer, 1, static_cast<size_t>(std::min<long long>(left, sizeof buffer)), file)) > 0) {
        std::fwrite(buffer, 1, n, copy);
        left -= static_cast<long long>(n);
    }
    const bool failed = std::ferror(file) || std::ferror(copy) || std::fflush(copy) != 0;
    if (failed) error = std::strerror(errno ? errno : EIO);
    closeInput(file);
    if (failed) {
        std::fclose(copy);
        return nullptr;
    }
    std::rewind(copy);
    return copy;
}
