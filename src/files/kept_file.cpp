#include "files/kept_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "files/file_lock.h"
#include "files/replace_file.h"
#include "files/write_all.h"

namespace {

bool fail(int& error, int code) {
    error = code;
    return false;
}

// From now on the file kept is fd, under name.
void keepInstead(KeptFile& file, int fd, const std::string& name, off_t length) {
    if (file.fd >= 0) close(file.fd);
    file.fd = fd;
    file.name = name;
    file.length = length;
}

// The file at fd, open to add to, kept under the name in the folder
// already set, or false with error or holder set.
bool keepLocked(KeptFile& file, int fd, int& error, pid_t& holder) {
    int code = fd < 0 ? errno : lockForWriting(fd);
    if (code == EAGAIN) {
        holder = lockHolder(fd);
        if (holder == 0) holder = -1;
    }
    struct stat st;
    if (code == 0 && fstat(fd, &st) != 0) code = errno;
    if (code == 0) {
        keepInstead(file, fd, file.name, st.st_size);
        return true;
    }
    if (fd >= 0) close(fd);
    return holder != 0 ? false : fail(error, code);
}

// Gives up a start: the folder back to the target, which lets go of it.
bool giveUp(KeptFile& file, Target& target) {
    file = KeptFile{};
    closeTarget(target);
    return false;
}

}  // namespace

bool startKept(KeptFile& file, Target& found, const std::string& text, int& error, pid_t& holder) {
    closeKept(file);
    holder = 0;
    Target target = handOver(found);
    const bool existing = !freeName(target);
    file.folder = target.folder;
    file.folderPath = target.folderPath;
    file.name = target.name;
    if (!target.systemLink && (!existing || renameKeeps(target.st)) &&
        replaceKept(file, text, existing ? &target.st : nullptr, true, error)) {
        target.folder = -1;  // the kept file's now
        closeTarget(target);
        return true;
    }
    // In place: the file found, opened again through its descriptor, or the
    // free name made exclusively, never through a link that appeared since.
    const int fd = existing ? reopenTarget(target, O_WRONLY | O_APPEND)
                            : openat(file.folder, file.name.c_str(),
                                     O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (!keepLocked(file, fd, error, holder)) return giveUp(file, target);
    if (!rewriteLines(file, text, error)) {
        if (!existing) unlinkat(file.folder, file.name.c_str(), 0);
        close(file.fd);
        return giveUp(file, target);
    }
    target.folder = -1;
    closeTarget(target);
    return true;
}

bool keepFile(const std::string& path, KeptFile& file, int& error, pid_t& holder) {
    closeKept(file);
    holder = 0;
    Target target;
    PlantedLink planted;
    if (!openTarget(path, target, error, planted)) {
        if (!planted.name.empty()) error = EPERM;
        return false;
    }
    file.folder = target.folder;
    file.folderPath = target.folderPath;
    file.name = target.name;
    if (!keepLocked(file, reopenTarget(target, O_WRONLY | O_APPEND), error, holder)) return giveUp(file, target);
    target.folder = -1;
    closeTarget(target);
    return true;
}

KeptState checkKept(const KeptFile& file, struct stat& named) {
    if (fstatat(file.folder, file.name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
        struct stat folder;
        // A removed folder keeps no link to itself.
        if (fstat(file.folder, &folder) == 0 && folder.st_nlink == 0) return KeptState::FOLDER_GONE;
        return KeptState::GONE;
    }
    struct stat kept;
    if (fstat(file.fd, &kept) != 0 || named.st_dev != kept.st_dev || named.st_ino != kept.st_ino)
        return KeptState::REPLACED;
    return kept.st_size == file.length ? KeptState::SAME : KeptState::RESIZED;
}

pid_t nameLockHolder(const KeptFile& file) {
    const int fd = openat(file.folder, file.name.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return 0;
    struct stat st, kept;
    // Never the file kept here: closing fd would drop this process's lock.
    const bool ours = fstat(fd, &st) == 0 && fstat(file.fd, &kept) == 0 && st.st_dev == kept.st_dev &&
                      st.st_ino == kept.st_ino;
    if (ours) return 0;  // left open, rather than drop the lock: callers ask only of another file
    const pid_t holder = lockHolder(fd);
    close(fd);
    return holder;
}

bool appendLines(KeptFile& file, const std::string& text, int& error) {
    struct stat st;
    if (fstat(file.fd, &st) != 0) return fail(error, errno);
    size_t done = 0;
    if (const int code = writeAll(file.fd, text.data(), text.size(), done)) {
        // A line cut short would end every replay there: only whole lines stay.
        const size_t lastBreak = text.rfind('\n', done == 0 ? 0 : done - 1);
        const size_t whole = done == 0 || lastBreak == std::string::npos ? 0 : lastBreak + 1;
        if (ftruncate(file.fd, st.st_size + static_cast<off_t>(whole)) == 0)
            file.length = st.st_size + static_cast<off_t>(whole);
        return fail(error, code);
    }
    file.length = st.st_size + static_cast<off_t>(done);
    return true;
}

bool truncateKept(KeptFile& file, off_t length, int& error) {
    if (ftruncate(file.fd, length) != 0) return fail(error, errno);
    file.length = length;
    return true;
}

bool rewriteLines(KeptFile& file, const std::string& text, int& error) {
    if (ftruncate(file.fd, 0) != 0) return fail(error, errno);
    file.length = 0;
    return appendLines(file, text, error);
}

bool replaceable(const KeptFile& file) {
    struct stat st;
    return fstat(file.fd, &st) == 0 && renameKeeps(st);
}

bool replaceKept(KeptFile& file, const std::string& text, const struct stat* like, bool overwrite, int& error) {
    Replacement r;
    int code = beginReplacement(file.folder, file.name, like, r);
    size_t written = 0;
    if (code == 0) code = writeAll(r.fd, text.data(), text.size(), written);
    // The new file is added to from here on, wherever others leave its end.
    if (code == 0 && fcntl(r.fd, F_SETFL, fcntl(r.fd, F_GETFL) | O_APPEND) != 0) code = errno;
    if (code == 0) code = completeReplacement(r, overwrite);
    if (code != 0) {
        abandonReplacement(r);
        return fail(error, code);
    }
    keepInstead(file, r.fd, file.name, static_cast<off_t>(text.size()));
    return true;
}

bool keepNewFile(KeptFile& file, const std::string& name, const std::string& text, int& error) {
    const int fd = openat(file.folder, name.c_str(),
                          O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return fail(error, errno);
    size_t written = 0;
    int code = lockForWriting(fd);
    if (code == 0) code = writeAll(fd, text.data(), text.size(), written);
    if (code != 0) {
        unlinkat(file.folder, name.c_str(), 0);
        close(fd);
        return fail(error, code);
    }
    keepInstead(file, fd, name, static_cast<off_t>(text.size()));
    return true;
}

std::string pathInFolder(const KeptFile& file, const std::string& name) {
    return file.folderPath == "/" ? "/" + name : file.folderPath + "/" + name;
}

void closeKept(KeptFile& file) {
    if (file.fd >= 0) close(file.fd);
    if (file.folder >= 0) close(file.folder);
    file = KeptFile{};
}
