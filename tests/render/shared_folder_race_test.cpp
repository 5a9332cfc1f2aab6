// Another user swaps a symbolic link to root's own file in and out of the
// name root writes, in a shared folder (sticky and writable by all), as
// fast as it can. Whatever moment the programs look, root's file stays as
// it was: each output is refused with the link's owner named, or written
// as a new file of root's own there. The kernel's own rule for such links
// is off on some machines; the programs keep it themselves.
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include "other_user.h"
#include "record/recorder.h"
#include "render_fixture.h"

namespace {

// Enough tries that a check made apart from the open is caught: one of
// three renders wrote through the link when the check looked at the name
// first and opened it again later.
constexpr int TRIES = 200;

class SharedFolderRace : public RenderTest {
protected:
    fs::path shared = dir / "shared", priv = dir / "private", secret = priv / "secret";
    uid_t racer = 0;
    pid_t swapper = -1;
    bool mounted = false;
    const std::string OWN = "root's own\n";

    void SetUp() override {
        std::string why;
        racer = other_user::make(why);
        if (racer == 0) GTEST_SKIP() << why;
        RenderTest::SetUp();
        fs::create_directories(shared);
        fs::create_directories(priv);
        fs::permissions(priv, fs::perms::owner_all);
        mounted = mount("tmpfs", shared.c_str(), "tmpfs", 0, "size=1m,mode=1777") == 0;
        if (!mounted) fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
        std::ofstream(secret) << OWN;
        fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    }
    void TearDown() override {
        if (swapper > 0) {
            kill(swapper, SIGKILL);
            waitpid(swapper, nullptr, 0);
        }
        if (mounted) umount2(shared.c_str(), MNT_DETACH);
        if (racer != 0) RenderTest::TearDown();
    }

    // The other user, in a process of its own: the link to root's file
    // under name, then nothing, again and again.
    void swapLinkIn(const std::string& name) {
        swapper = fork();
        if (swapper == 0) {
            if (setgid(other_user::groupOf(racer)) != 0 || setuid(racer) != 0) _exit(126);
            const std::string at = (shared / name).string();
            for (;;) {
                (void)!symlink(secret.c_str(), at.c_str());
                unlink(at.c_str());
            }
        }
        ASSERT_GT(swapper, 0);
    }

    // What the name holds after a try: the link's owner's refusal, or
    // root's own new file, which is taken away so that the swapping goes on.
    void expectRefusedOrOwnFile(const std::string& name, bool refused, const std::string& said, int tryNumber) {
        ASSERT_TRUE(slurp(secret.string()) == OWN) << "try " << tryNumber << " wrote through the link";
        if (refused) {
            EXPECT_EQ(said, (shared / name).string() + ": is a symbolic link owned by " + other_user::NAME +
                                ", in a folder anyone may write to: not followed")
                << "try " << tryNumber;
            return;
        }
        struct stat st;
        if (lstat((shared / name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            EXPECT_EQ(st.st_uid, 0u);
            fs::remove(shared / name);
        }
    }
};

TEST_F(SharedFolderRace, TheRenderersOutputIsNeverWrittenThroughTheLink) {
    const std::string desc = write("line.desc", "L 0 0 40 20\n").string();
    swapLinkIn("out.png");
    for (int i = 0; i < TRIES; ++i) {
        const Outcome r = run({desc, "-o", (shared / "out.png").string()});
        ASSERT_TRUE(r.status == 0 || r.status == 2) << r.err;
        const std::string prefix = "quorl-render: ";
        const std::string said = r.err.rfind(prefix, 0) == 0 ? r.err.substr(prefix.size(), r.err.size() - prefix.size() - 1) : r.err;
        expectRefusedOrOwnFile("out.png", r.status == 2, said, i);
        if (HasFailure()) return;
    }
}

// quorl --record's start, as its main runs it: the check before the window
// opens, then the first write once it has.
TEST_F(SharedFolderRace, ARecordingNeverStartsThroughTheLink) {
    swapLinkIn("rec.desc");
    const std::string path = (shared / "rec.desc").string();
    for (int i = 0; i < TRIES; ++i) {
        std::string error;
        const bool started = recordingAllowed(path, "", error) && startRecording(path, "", error);
        stopRecording();
        expectRefusedOrOwnFile("rec.desc", !started, path + ": " + error, i);
        if (HasFailure()) return;
    }
}

}  // namespace
