// A recording in a file. A fresh one is written as any output the programs
// name is (through links, keeping mode, owner and hard links); records are
// then appended, each action with a single write, so a kill at any moment
// leaves whole records.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/output_file.h"
#include "record/recorder.h"
#include "record/recording_sink.h"

namespace {

int fd = -1;
off_t kept = 0;  // the file's length up to its last whole record

bool fail(std::string& error, int code) {
    error = std::strerror(code);
    return false;
}

}  // namespace

bool replaceRecording(const std::string& path, const std::string& text, std::string& error) {
    closeRecording();
    OutputFile out;
    if (!openOutput(path, out, error)) return false;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out.stream) != text.size()) {
        const int code = errno ? errno : EIO;
        abandonOutput(out);
        return fail(error, code);
    }
    if (!finishOutput(out, error)) return false;
    fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fail(error, errno);
    kept = lseek(fd, 0, SEEK_END);
    return true;
}

bool appendRecording(const std::string& records, std::string& error) {
    size_t done = 0;
    while (done < records.size()) {
        const ssize_t n = write(fd, records.data() + done, records.size() - done);
        if (n <= 0) {
            const int code = n < 0 ? errno : ENOSPC;
            // A record cut short would end every replay there: drop its part.
            (void)!ftruncate(fd, kept);
            return fail(error, code);
        }
        done += static_cast<size_t>(n);
    }
    kept += static_cast<off_t>(done);
    return true;
}

bool recordingAllowed(const std::string& path, const std::string& descriptor, std::string& error) {
    if (path == "-") {
        error = "standard output carries the window's messages: a recording needs a file";
        return false;
    }
    if (!outputAllowed(path, error)) return false;
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0 && !S_ISREG(existing.st_mode)) {
        error = "not a regular file: a recording is rewritten whenever the canvas is cleared";
        return false;
    }
    if (!descriptor.empty() && sameFile(path, descriptor)) {
        error = "is the descriptor being replayed: recording into it would overwrite it";
        return false;
    }
    return true;
}

void closeRecording() {
    if (fd >= 0) close(fd);
    fd = -1;
    kept = 0;
}
