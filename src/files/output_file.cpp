#include "files/output_file.h"

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_lock.h"

namespace {

bool fail(int& error, int code) {
    error = code;
    return false;
}

// The name itself, made exclusively or opened through the descriptor found.
bool openInPlace(OutputFile& out, int& error) {
    const Target& t = out.target;
    const int fd = freeName(t) ? openat(t.folder, t.name.c_str(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666)
                               : reopenTarget(t, O_WRONLY | O_TRUNC);
    if (fd < 0) return fail(error, errno);
    out.stream = fdopen(fd, "wb");
    if (!out.stream) {
        const int code = errno;
        close(fd);
        return fail(error, code);
    }
    out.inPlace = true;
    return true;
}

// A new file beside the target, with its mode and owner (a new file's for
// a free name); false when that cannot be had, and the caller then writes
// in place.
bool openBeside(OutputFile& out) {
    const Target& t = out.target;
    if (beginReplacement(t.folder, t.name, freeName(t) ? nullptr : &t.st, out.replacement) != 0) return false;
    out.stream = fdopen(out.replacement.fd, "wb");
    if (!out.stream) {
        abandonReplacement(out.replacement);
        return false;
    }
    out.replacing = true;
    return true;
}

}  // namespace

bool findOutput(const std::string& path, OutputFile& out, OutputProblem& problem) {
    abandonOutput(out);
    out = OutputFile{};
    out.path = path;
    problem = OutputProblem{};
    if (path == "-") {
        out.standardOutput = true;
        return true;
    }
    if (!openTarget(path, out.target, problem.error, problem.planted)) return false;
    const Target& t = out.target;
    if (freeName(t) || !S_ISREG(t.st.st_mode)) {
        // Only a regular file is opened to ask: opening a pipe wakes its
        // reader, who then reads an end of file when the probe closes it.
        if (targetAllows(t)) return true;
        problem.error = errno;
    } else if (const int probe = reopenTarget(t, O_WRONLY | O_NONBLOCK); probe < 0) {
        problem.error = errno;
    } else {
        problem.holder = lockHolder(probe);
        close(probe);
        if (problem.holder == 0) return true;
    }
    closeTarget(out.target);
    return false;
}

bool outputIs(const OutputFile& out, const struct stat& st) { return !out.standardOutput && targetIs(out.target, st); }

bool startOutput(OutputFile& out, int& error) {
    if (out.standardOutput) {
        out.stream = stdout;
        return true;
    }
    const Target& t = out.target;
    const bool renamed = !t.systemLink && (freeName(t) || renameKeeps(t.st));
    if (renamed && openBeside(out)) return true;
    return openInPlace(out, error);  // a pipe, a device, a file with other links
}

bool finishOutput(OutputFile& out, int& error) {
    errno = 0;
    int code = std::fflush(out.stream) == 0 && !std::ferror(out.stream) ? 0 : errno ? errno : EIO;
    if (code == 0 && out.replacing && fsync(fileno(out.stream)) != 0) code = errno;
    if (!out.standardOutput) {
        if (std::fclose(out.stream) != 0 && code == 0) code = errno ? errno : EIO;
        out.stream = nullptr;
        out.replacement.fd = -1;  // closed with the stream
    }
    if (code == 0 && out.replacing) code = completeReplacement(out.replacement, true);
    out.replacing = false;
    if (code == 0) {
        closeTarget(out.target);
        return true;
    }
    abandonOutput(out);
    return fail(error, code);
}

void abandonOutput(OutputFile& out) {
    if (out.standardOutput && out.stream) {
        __fpurge(stdout);  // what could not be written is dropped, not retried at exit
        std::clearerr(stdout);
    }
    if (out.stream && !out.standardOutput) {
        if (out.inPlace) (void)!ftruncate(fileno(out.stream), 0);
        std::fclose(out.stream);
        out.replacement.fd = -1;  // closed with the stream
    }
    out.stream = nullptr;
    if (out.replacing) abandonReplacement(out.replacement);
    out.replacing = false;
    closeTarget(out.target);
}
