// A recording in a file. The first one is written as any output the programs
// name is (through links, keeping mode, owner and hard links), then kept
// open and locked: records are added with a single write each, so a kill
// at any moment leaves whole records, and a clear empties the same file.
// Before each write the file is looked at under its name: when another
// program has changed it, the whole recording is written again.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/kept_file.h"
#include "files/output_file.h"
#include "record/recorder.h"
#include "record/recording_sink.h"

namespace {

KeptFile kept;
std::string keptPath;

std::string anotherRecorder(pid_t holder) {
    return "another quorl is recording into it (process " + (holder > 0 ? std::to_string(holder) : "unknown") + ")";
}

// The recording written as a new file under path, then kept.
bool writeAfresh(const std::string& path, const std::string& text, std::string& error) {
    closeKept(kept);
    // Another recorder's file under the name is not ours to replace.
    if (const pid_t holder = lockHolder(path)) {
        error = anotherRecorder(holder);
        return false;
    }
    OutputFile out;
    if (!openOutput(path, out, error)) return false;
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), out.stream) != text.size()) {
        error = std::strerror(errno ? errno : EIO);
        abandonOutput(out);
        return false;
    }
    if (!finishOutput(out, error)) return false;
    pid_t holder = 0;
    if (keepFile(path, kept, error, holder)) return true;
    if (holder != 0) error = anotherRecorder(holder);
    return false;
}

// Written again whole where another program changed the file: in place
// when it is still our file, as a new file when it is gone or another.
Kept writeAgain(const std::string& path, KeptState state, const std::string& whole, std::string& error) {
    const bool done = state == KeptState::RESIZED ? rewriteLines(kept, whole, error) : writeAfresh(path, whole, error);
    if (done) return Kept::AGAIN_WHOLE;
    if (state == KeptState::GONE && error == std::strerror(ENOENT)) error = "removed";
    closeKept(kept);
    return Kept::FAILED;
}

Kept failed() {
    closeKept(kept);
    return Kept::FAILED;
}

}  // namespace

Kept replaceRecording(const std::string& path, const std::string& text, std::string& error) {
    if (kept.fd < 0) {
        keptPath = path;
        return writeAfresh(path, text, error) ? Kept::AS_ASKED : failed();
    }
    const KeptState state = checkKept(path, kept);
    if (state != KeptState::SAME) return writeAgain(path, state, text, error);
    return rewriteLines(kept, text, error) ? Kept::AS_ASKED : failed();
}

Kept appendRecording(const std::string& records, const std::string& whole, std::string& error) {
    const KeptState state = checkKept(keptPath, kept);
    if (state != KeptState::SAME) return writeAgain(keptPath, state, whole, error);
    return appendLines(kept, records, error) ? Kept::AS_ASKED : failed();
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
    if (const pid_t holder = lockHolder(path)) {
        error = anotherRecorder(holder);
        return false;
    }
    return true;
}

void closeRecording() { closeKept(kept); }
