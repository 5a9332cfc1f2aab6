#include "files/target.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>

namespace {

// As many links as the kernel follows in one path.
constexpr int MOST_LINKS = 40;

// One name of a path still to walk, and the path as written up to it, for
// messages.
struct Step {
    std::string name, shown;
};

// The names of text, last first, so that the next one is taken from the
// back; shownBefore is what the message says comes before text.
void pushSteps(std::vector<Step>& steps, const std::string& text, const std::string& shownBefore) {
    std::vector<Step> these;
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('/', at), text.size());
        // A slash at the end asks for a folder: an empty last name says so.
        if (end > at || end == text.size()) these.push_back(Step{text.substr(at, end - at), shownBefore + text.substr(0, end)});
        at = end + 1;
    }
    steps.insert(steps.end(), these.rbegin(), these.rend());
}

std::string joined(const std::string& folder, const std::string& name) {
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string parentOf(const std::string& folder) {
    const size_t slash = folder.rfind('/');
    return slash == 0 || slash == std::string::npos ? "/" : folder.substr(0, slash);
}

std::string workingFolder() {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? here : ".";
}

// What a link opened as fd says.
bool linkText(int fd, std::string& text) {
    char buffer[PATH_MAX];
    const ssize_t n = readlinkat(fd, "", buffer, sizeof buffer);
    if (n < 0) return false;
    if (static_cast<size_t>(n) >= sizeof buffer) {
        errno = ENAMETOOLONG;
        return false;
    }
    text.assign(buffer, static_cast<size_t>(n));
    return true;
}

// The system's own links (/proc/self/fd/N) name open files, not paths: the
// kernel follows them, and only this process can change them.
bool systemFolder(int folder) {
    struct statfs fs;
    return fstatfs(folder, &fs) == 0 && fs.f_type == PROC_SUPER_MAGIC;
}

// The walk's state: the folder reached and where it is.
struct Walk {
    int folder = -1;
    std::string folderPath;
    int links = 0;

    void moveTo(int next, const std::string& path) {
        if (folder >= 0) close(folder);
        folder = next;
        folderPath = path;
    }
    bool start(bool absolute) {
        moveTo(open(absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC), absolute ? "/" : workingFolder());
        return folder >= 0;
    }
};

bool fail(int& error, int code) {
    error = code;
    return false;
}

}  // namespace

bool openTarget(const std::string& path, Target& target, int& error, PlantedLink& planted) {
    closeTarget(target);
    planted = PlantedLink{};
    if (path.empty()) return fail(error, ENOENT);
    Walk walk;
    if (!walk.start(path[0] == '/')) return fail(error, errno);
    std::vector<Step> steps;
    pushSteps(steps, path, "");
    const auto give = [&](int fd, const Step& step, const struct stat& st, bool systemLink) {
        target.folder = walk.folder;
        target.folderPath = walk.folderPath;
        target.name = step.name;
        target.fd = fd;
        if (fd >= 0) target.st = st;
        target.systemLink = systemLink;
        return true;
    };
    const auto refuse = [&](int fd, int code) {
        if (fd >= 0) close(fd);
        walk.moveTo(-1, "");
        return fail(error, code);
    };
    while (!steps.empty()) {
        const Step step = steps.back();
        steps.pop_back();
        const bool last = steps.empty();
        if (step.name.empty() || step.name == "." || step.name == "..") {
            if (last) return refuse(-1, EISDIR);
            if (step.name != "..") continue;
            const int up = openat(walk.folder, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (up < 0) return refuse(-1, errno);
            walk.moveTo(up, parentOf(walk.folderPath));
            continue;
        }
        const int fd = openat(walk.folder, step.name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT && last) return give(-1, step, {}, false);
        if (fd < 0) return refuse(-1, errno);
        struct stat st;
        if (fstat(fd, &st) != 0) return refuse(fd, errno);
        if (S_ISLNK(st.st_mode)) {
            if (plantedIn(walk.folder, st.st_uid)) {
                planted = PlantedLink{step.shown, st.st_uid, true};
                return refuse(fd, 0);
            }
            if (++walk.links > MOST_LINKS) return refuse(fd, ELOOP);
            std::string text;
            if (!linkText(fd, text)) return refuse(fd, errno);
            close(fd);
            if (systemFolder(walk.folder)) {
                const int followed = openat(walk.folder, step.name.c_str(), O_PATH | O_CLOEXEC);
                if (followed < 0 || fstat(followed, &st) != 0) return refuse(followed, errno);
                if (last) return give(followed, step, st, true);
                if (!S_ISDIR(st.st_mode)) return refuse(followed, ENOTDIR);
                walk.moveTo(followed, text[0] == '/' ? text : joined(walk.folderPath, text));
                continue;
            }
            if (text.empty()) return refuse(-1, ENOENT);
            if (text[0] == '/' && !walk.start(true)) return refuse(-1, errno);
            const size_t slash = step.shown.rfind('/');
            pushSteps(steps, text, text[0] == '/' || slash == std::string::npos ? "" : step.shown.substr(0, slash + 1));
            continue;
        }
        if (!last) {
            if (!S_ISDIR(st.st_mode)) return refuse(fd, ENOTDIR);
            walk.moveTo(fd, joined(walk.folderPath, step.name));
            continue;
        }
        if (S_ISDIR(st.st_mode)) return refuse(fd, EISDIR);
        if (S_ISREG(st.st_mode) && st.st_nlink > 1 && plantedIn(walk.folder, st.st_uid)) {
            planted = PlantedLink{step.shown, st.st_uid, false};
            return refuse(fd, 0);
        }
        return give(fd, step, st, false);
    }
    return refuse(-1, EISDIR);
}

int reopenTarget(const Target& target, int flags) {
    if (target.fd < 0) {
        errno = ENOENT;
        return -1;
    }
    const std::string self = "/proc/self/fd/" + std::to_string(target.fd);
    const int fd = open(self.c_str(), flags | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 || errno != ENOENT || access("/proc/self/fd", F_OK) == 0) return fd;
    // Without /proc: by the name once more, taken only if it is still what
    // was opened, and emptied only then.
    const int again = openat(target.folder, target.name.c_str(), (flags & ~O_TRUNC) | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (again < 0) return -1;
    struct stat st;
    const bool same = fstat(again, &st) == 0 && targetIs(target, st);
    if (same && (!(flags & O_TRUNC) || ftruncate(again, 0) == 0)) return again;
    const int code = same ? errno : ESTALE;
    close(again);
    errno = code;
    return -1;
}

bool targetAllows(const Target& target) {
    if (freeName(target)) return faccessat(target.folder, ".", W_OK | X_OK, 0) == 0;
    const std::string self = "/proc/self/fd/" + std::to_string(target.fd);
    if (access(self.c_str(), W_OK) == 0) return true;
    if (errno != ENOENT || access("/proc/self/fd", F_OK) == 0) return false;
    return faccessat(target.folder, target.name.c_str(), W_OK, 0) == 0;
}

bool freeName(const Target& target) { return target.fd < 0; }

bool sameTarget(const Target& a, const Target& b) {
    if (a.folder < 0 || b.folder < 0) return false;
    if (!freeName(a) || !freeName(b)) return !freeName(a) && targetIs(b, a.st);
    struct stat first, second;
    return a.name == b.name && fstat(a.folder, &first) == 0 && fstat(b.folder, &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool targetIs(const Target& target, const struct stat& st) {
    return target.fd >= 0 && target.st.st_dev == st.st_dev && target.st.st_ino == st.st_ino;
}

Target handOver(Target& from) {
    Target taken = from;
    from = Target{};
    return taken;
}

void closeTarget(Target& target) {
    if (target.fd >= 0) close(target.fd);
    if (target.folder >= 0) close(target.folder);
    target = Target{};
}
