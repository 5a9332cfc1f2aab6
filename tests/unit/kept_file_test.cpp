// A file kept open to add whole lines to: what it notices of other
// programs, whom its lock names, and what a failed write leaves.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "files/file_lock.h"
#include "files/kept_file.h"
#include "files/replace_file.h"
#include "slurp.h"

namespace {

namespace fs = std::filesystem;

class KeptFileTest : public testing::Test {
protected:
    fs::path folder = fs::path(testing::TempDir()) / ("quorl_kept_" + std::to_string(getpid()));
    std::string path = (folder / "kept.desc").string();
    KeptFile file;
    void SetUp() override {
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(path) << "HEADER\n";
        int error = 0;
        pid_t holder = 0;
        ASSERT_TRUE(keepFile(path, file, error, holder)) << std::strerror(error);
    }
    void TearDown() override {
        closeKept(file);
        fs::remove_all(folder);
    }
    // Runs what in a child process; its exit status.
    static int inChild(const std::function<int()>& what) {
        const pid_t pid = fork();
        if (pid == 0) _exit(what());
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(KeptFileTest, NoticesWhatOtherProgramsDid) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&, const std::string&)> act;
        KeptState seen;
    } cases[] = {
        {"nothing", [](const fs::path&, const std::string&) {}, KeptState::SAME},
        {"truncated", [](const fs::path&, const std::string& p) { fs::resize_file(p, 0); }, KeptState::RESIZED},
        {"added to", [](const fs::path&, const std::string& p) { std::ofstream(p, std::ios::app) << "x"; },
         KeptState::RESIZED},
        {"replaced", [](const fs::path& d, const std::string& p) {
             std::ofstream(d / "other") << "P 1 1\n";
             fs::rename(d / "other", p);
         }, KeptState::REPLACED},
        {"moved", [](const fs::path& d, const std::string& p) { fs::rename(p, d / "moved"); }, KeptState::GONE},
        {"removed", [](const fs::path&, const std::string& p) { fs::remove(p); }, KeptState::GONE},
    };
    for (const Case& c : cases) {
        TearDown();  // a fresh file for each
        SetUp();
        int error = 0;
        ASSERT_TRUE(appendLines(file, "L 1 2 3 4\n", error)) << std::strerror(error);
        c.act(folder, path);
        struct stat named;
        EXPECT_EQ(checkKept(file, named), c.seen) << c.what;
    }
}

TEST_F(KeptFileTest, TheLockNamesItsHolderToOtherProcesses) {
    const pid_t self = getpid();
    EXPECT_EQ(inChild([&] { return lockHolderAt(path) == self ? 0 : 1; }), 0);
    EXPECT_EQ(inChild([&] {
                  KeptFile second;
                  int error = 0;
                  pid_t holder = 0;
                  return !keepFile(path, second, error, holder) && holder == self ? 0 : 1;
              }),
              0);
    closeKept(file);
    EXPECT_EQ(inChild([&] { return lockHolderAt(path) == 0 ? 0 : 1; }), 0);
}

// Closing any descriptor of a file drops a process's record locks on it, so
// a redisplay that opened the recording by another name would have let a
// second writer in: the lock on the open file holds, and the record lock
// naming the process is taken again.
TEST_F(KeptFileTest, TheLockHoldsThroughAnyCloseOfTheFile) {
    const std::string other = (folder / "other-name.desc").string();
    fs::create_symlink(path, other);
    close(open(other.c_str(), O_RDONLY));  // as a replay of that name opens and closes it
    EXPECT_EQ(inChild([&] { return lockHolderAt(path) != 0 ? 0 : 1; }), 0);
    EXPECT_EQ(inChild([&] {
                  KeptFile second;
                  int error = 0;
                  pid_t holder = 0;
                  return !keepFile(path, second, error, holder) && holder != 0 ? 0 : 1;
              }),
              0);
    renewNamingLock(file.fd);
    const pid_t self = getpid();
    EXPECT_EQ(inChild([&] { return lockHolderAt(path) == self ? 0 : 1; }), 0);
}

// A write that cannot be finished (here the file size limit; a full disk
// alike) leaves the lines written whole and nothing else, counted from the
// file's real length even when another program has cut it shorter.
TEST_F(KeptFileTest, AFailedWriteLeavesWholeLinesOnly) {
    int error = 0;
    ASSERT_TRUE(appendLines(file, "P 1 1\nP 2 2\n", error));
    fs::resize_file(path, 7);  // "HEADER\n": another program cut it
    const int status = inChild([&] {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{20, 20};
        setrlimit(RLIMIT_FSIZE, &limit);
        int why = 0;
        return appendLines(file, "P 10 10\nP 20 20\nP 30 30\n", why) ? 1 : 0;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(slurp(path), "HEADER\nP 10 10\n");
}

TEST_F(KeptFileTest, ARewriteReplacesTheWholeFileInPlace) {
    int error = 0;
    ASSERT_TRUE(appendLines(file, "P 1 1\n", error));
    ASSERT_TRUE(rewriteLines(file, "NEW\nP 5 5\n", error));
    EXPECT_EQ(slurp(path), "NEW\nP 5 5\n");
    struct stat named;
    EXPECT_EQ(checkKept(file, named), KeptState::SAME);
}

// A replacement being written when the process is stopped leaves nothing
// behind, whichever writer made it: the recording's rewrites as much as an
// image's.
TEST_F(KeptFileTest, ATemporaryGoesWithASignal) {
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        const int status = inChild([&] {
            removeTemporariesOnSignals();
            Replacement r;
            if (beginReplacement(file.folder, file.name, nullptr, r) != 0) return 3;
            raise(number);
            return 4;
        });
        EXPECT_EQ(status, -1) << number;  // killed by the signal
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1) << number;
    }
}

// A rewrite renames a whole new file over the name, with the old one's mode,
// and the file kept is the new one from then on.
TEST_F(KeptFileTest, AReplacementTakesTheNameWhole) {
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    struct stat like;
    ASSERT_EQ(fstat(file.fd, &like), 0);
    int error = 0;
    ASSERT_TRUE(replaceKept(file, "NEW\n", &like, true, error)) << std::strerror(error);
    ASSERT_TRUE(appendLines(file, "P 1 1\n", error));
    EXPECT_EQ(slurp(path), "NEW\nP 1 1\n");
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::mask,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1);
    // Over nothing but a free name, when asked so.
    EXPECT_FALSE(replaceKept(file, "OTHER\n", &like, false, error));
    EXPECT_EQ(error, EEXIST);
    EXPECT_EQ(slurp(path), "NEW\nP 1 1\n");
}

}  // namespace
