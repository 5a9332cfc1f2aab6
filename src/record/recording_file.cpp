// A recording in a file. The first one is written as any output the programs
// name is (through links, keeping mode, owner and hard links), then kept
// open and locked, its folder held. Records are added with a single write
// each and a clear cuts the file back in one step, so a kill at any moment
// leaves whole records; anything else (a new header, another program's
// change) is a new file renamed over the old. Before each write the name is
// looked at, links not followed: what another program put there is written
// over only when it is a plain file of the user's own; otherwise the
// recording goes on in a new file beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/file_lock.h"
#include "files/kept_file.h"
#include "files/output_file.h"
#include "files/replace_file.h"
#include "files/shared_folder.h"
#include "files/target.h"
#include "record/record_header.h"
#include "record/recorder.h"
#include "record/recording_sink.h"

namespace {

struct FileSink {
    KeptFile kept;
    std::string path;        // for messages: as given, then the file it went on in
    std::string descriptor;  // never written
    std::string written;     // what the file holds
    // Where the recording starts, found once when it was allowed, before
    // the window opened, and taken from there.
    Target found;
    std::string foundFor;
};
FileSink sink;

const char* const NOT_REGULAR = "not a regular file: a recording is rewritten whenever the canvas is cleared";

bool isDescriptor(const struct stat& named) {
    struct stat replayed;
    return !sink.descriptor.empty() && stat(sink.descriptor.c_str(), &replayed) == 0 &&
           replayed.st_dev == named.st_dev && replayed.st_ino == named.st_ino;
}

// Why what now has the recording's name must not be written; "" when it
// may (a plain file of the user's own, as an editor's save leaves).
std::string whyNotWritten(const struct stat& named) {
    if (S_ISLNK(named.st_mode)) return "is now a symbolic link";
    if (!S_ISREG(named.st_mode)) return "is now not a regular file";
    if (isDescriptor(named)) return "is now the descriptor being replayed";
    if (named.st_nlink > 1) return "is now a hard link to another file";
    if (named.st_uid != geteuid()) return "is now another user's file";
    if (const pid_t holder = nameLockHolder(sink.kept))
        return "is now a file another quorl is recording into (process " + std::to_string(holder) + ")";
    return "";
}

// The recording goes on in a new file beside the name: "kept.desc" becomes
// "kept-2.desc", or the first such name free.
Kept goElsewhere(const std::string& text, const std::string& why, std::string& error) {
    const std::string& name = sink.kept.name;
    const size_t dot = name.rfind('.');
    const bool extension = dot != std::string::npos && dot > 0;
    const std::string stem = extension ? name.substr(0, dot) : name, ending = extension ? name.substr(dot) : "";
    int code = 0;
    for (int n = 2; n < 1000; ++n) {
        const std::string beside = stem + "-" + std::to_string(n) + ending;
        if (keepNewFile(sink.kept, beside, text, code)) {
            sink.path = pathInFolder(sink.kept, beside);
            sink.written = text;
            error = why + ": not followed";
            return Kept::ELSEWHERE;
        }
        if (code != EEXIST) break;
    }
    error = why + ": not followed, and no file could be made beside it (" + std::strerror(code) + ")";
    return Kept::BEHIND;
}

// What a failed write says: the system's words for code.
Kept behind(int code, std::string& error) {
    error = std::strerror(code);
    return Kept::BEHIND;
}

// The whole recording in a new file renamed over the name.
Kept writeWhole(const std::string& text, const struct stat& like, bool overwrite, Kept done, std::string& error) {
    int code = 0;
    if (!replaceKept(sink.kept, text, &like, overwrite, code)) return behind(code, error);
    sink.written = text;
    return done;
}

// In place, for a file whose other hard links would lose it to a rename.
Kept rewriteInPlace(const std::string& text, Kept done, std::string& error) {
    int code = 0;
    const bool ok = rewriteLines(sink.kept, text, code);
    sink.written = text.substr(0, static_cast<size_t>(sink.kept.length));
    return ok ? done : behind(code, error);
}

Kept replaceOurs(const std::string& text, Kept done, std::string& error) {
    struct stat ours;
    if (!replaceable(sink.kept) || fstat(sink.kept.fd, &ours) != 0) return rewriteInPlace(text, done, error);
    return writeWhole(text, ours, true, done, error);
}

bool startsWith(const std::string& text, const std::string& start) {
    return text.size() >= start.size() && text.compare(0, start.size(), start) == 0;
}

// Our file, as we left it, brought up to text by the smallest change.
Kept catchUp(const std::string& text, std::string& error) {
    if (text == sink.written) return Kept::AS_ASKED;
    int code = 0;
    if (startsWith(text, sink.written)) {
        const size_t before = sink.written.size();
        const bool ok = appendLines(sink.kept, text.substr(before), code);
        const off_t length = sink.kept.length;
        sink.written = text.substr(0, length > 0 ? static_cast<size_t>(length) : 0);
        return ok ? Kept::AS_ASKED : behind(code, error);
    }
    if (startsWith(sink.written, text)) {
        if (!truncateKept(sink.kept, static_cast<off_t>(text.size()), code)) return behind(code, error);
        sink.written = text;
        return Kept::AS_ASKED;
    }
    return replaceOurs(text, Kept::AS_ASKED, error);
}

// Where path leads, if it can take a recording: a new or regular file the
// user may write, not the descriptor and not one another quorl records into.
bool findRecording(const std::string& path, const std::string& descriptor, Target& target, std::string& error) {
    OutputFile out;
    OutputProblem problem;
    if (!findOutput(path, out, problem)) {
        error = refusalWords(path, problem);
        return false;
    }
    target = handOver(out.target);
    struct stat replayed;
    if (!freeName(target) && !S_ISREG(target.st.st_mode)) error = NOT_REGULAR;
    else if (!descriptor.empty() && stat(descriptor.c_str(), &replayed) == 0 && targetIs(target, replayed))
        error = "is the descriptor being replayed: recording into it would overwrite it";
    if (error.empty()) return true;
    closeTarget(target);
    return false;
}

// A temporary a killed rewrite left begins with a whole header.
bool beginsAsARecording(const std::string& start) {
    const RecordHeader header = readRecordHeader(start);
    if (!header.present || !header.problem.empty()) return false;
    const std::string line = recordHeader(header.width, header.height, header.pixelSize) + "\n";
    return start.compare(0, line.size(), line) == 0;
}

}  // namespace

bool startKeeping(const std::string& path, const std::string& descriptor, const std::string& text,
                  std::string& error) {
    closeKept(sink.kept);
    Target target = sink.foundFor == path ? handOver(sink.found) : Target{};
    closeTarget(sink.found);
    sink = FileSink{};
    sink.path = path;
    sink.descriptor = descriptor;
    if (target.folder < 0 && !findRecording(path, descriptor, target, error)) return false;
    int code = 0;
    pid_t holder = 0;
    if (!startKept(sink.kept, target, text, code, holder)) {
        error = holder != 0 ? refusalWords(path, OutputProblem{0, {}, holder}) : std::strerror(code);
        return false;
    }
    sink.written = text;
    // A rewrite a kill cut short left its new file beside this one.
    removeStaleTemporaries(sink.kept.folder, sink.kept.name, beginsAsARecording);
    return true;
}

Kept keepUpTo(const std::string& text, std::string& error) {
    if (sink.kept.fd < 0) {
        error = "not open";
        return Kept::STOPPED;
    }
    // A redisplay may have opened and closed the file by another name,
    // which drops the record lock that names this process.
    renewNamingLock(sink.kept.fd);
    struct stat named;
    switch (checkKept(sink.kept, named)) {
        case KeptState::SAME: return catchUp(text, error);
        case KeptState::RESIZED: return replaceOurs(text, Kept::AGAIN_WHOLE, error);
        case KeptState::GONE: {
            struct stat ours;
            if (fstat(sink.kept.fd, &ours) != 0) ours = named;
            return writeWhole(text, ours, false, Kept::AGAIN_WHOLE, error);
        }
        case KeptState::FOLDER_GONE: error = "removed"; return Kept::STOPPED;
        case KeptState::REPLACED: break;
    }
    const std::string why = whyNotWritten(named);
    if (why.empty()) return writeWhole(text, named, true, Kept::AGAIN_WHOLE, error);
    return goElsewhere(text, why, error);
}

const std::string& keptWhere() { return sink.path; }

bool recordingAllowed(const std::string& path, const std::string& descriptor, std::string& error) {
    if (path == "-") {
        error = "standard output carries the window's messages: a recording needs a file";
        return false;
    }
    closeTarget(sink.found);
    sink.foundFor.clear();
    if (!findRecording(path, descriptor, sink.found, error)) return false;
    sink.foundFor = path;
    return true;
}

void closeRecording() { closeKept(sink.kept); }

bool keptIn(const std::string& path) {
    struct stat named, kept;
    return sink.kept.fd >= 0 && stat(path.c_str(), &named) == 0 && fstat(sink.kept.fd, &kept) == 0 &&
           named.st_dev == kept.st_dev && named.st_ino == kept.st_ino;
}

std::string refusalWords(const std::string& path, const OutputProblem& problem) {
    const PlantedLink& link = problem.planted;
    if (!link.name.empty()) {
        const std::string what = std::string(link.symbolic ? "a symbolic link" : "a hard link to a file") +
                                 " owned by " + ownerName(link.owner) + ", in a folder anyone may write to";
        const std::string refused = link.symbolic ? ": not followed" : ": not written";
        if (link.name == path) return "is " + what + refused;
        return "passes through " + link.name + ", " + what + refused;
    }
    if (problem.holder != 0)
        return "another quorl is recording into it (process " +
               (problem.holder > 0 ? std::to_string(problem.holder) : "unknown") + ")";
    return std::strerror(problem.error);
}
