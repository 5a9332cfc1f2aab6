#include "render/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
