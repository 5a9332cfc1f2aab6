// Where quorl-render writes: -o PATH behaves as shell redirection to PATH.
#include <signal.h>
#include <sys/mount.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "output_targets.h"
#include "png_decode.h"
#include "render_fixture.h"

namespace {

bool root() { return geteuid() == 0; }

class OutputTest : public RenderTest {
protected:
    std::string desc;
    void SetUp() override {
        RenderTest::SetUp();
        desc = write("pic.desc", targets::DESCRIPTOR).string();
    }
    bool isPng(const std::string& bytes) {
        int w = 0, h = 0;
        return decodePng(bytes, w, h) == modelImage(desc);
    }
};

class TargetTest : public OutputTest, public testing::WithParamInterface<targets::OutputTarget> {};

TEST_P(TargetTest, TheImageGoesWhereRedirectionWouldPutIt) {
    const targets::OutputTarget& t = GetParam();
    if (!targets::runnable(t)) GTEST_SKIP() << "needs root";
    const fs::path d = targets::caseFolder(dir / "cases", t);
    const std::vector<std::string> before = targets::entries(d);
    const std::string path = (d / t.path).string();
    const std::string input = t.isTheInput ? path : desc;
    std::string received;
    std::thread reader;
    if (t.pipe) reader = std::thread([&] { received = slurp(path); });
    const Outcome r = run({input, "-o", path}, "", "", t.asNobody);
    if (reader.joinable()) reader.join();
    if (root() && t.asNobody && r.status == 0) GTEST_SKIP() << "no unprivileged user here";
    t.kept(d);
    std::vector<std::string> after = before;
    if (t.renderer == targets::Fate::REFUSED) {
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("quorl-render: " + path + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(t.rendererReason), std::string::npos) << r.err;
    } else {
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        if (t.pipe) {
            EXPECT_TRUE(isPng(received));
        } else if (t.landsIn) {
            EXPECT_TRUE(isPng(slurp(d / t.landsIn)));
            after.push_back(t.landsIn);
        }
    }
    std::sort(after.begin(), after.end());
    after.erase(std::unique(after.begin(), after.end()), after.end());
    EXPECT_EQ(targets::entries(d), after);  // and no temporary left behind
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetTest, testing::ValuesIn(targets::outputTargets()), targets::nameOf);

// A reader waiting on a pipe, as `cat pipe` does, must see one writer from
// the first byte to the last: a writer that opens the pipe once to ask and
// again to write ends the reader early. A reader cut short reads again, so
// the fault fails the test instead of hanging it; it shows in some of the
// runs, as it depends on which process runs first.
TEST_F(OutputTest, APipesReaderSeesTheWholeImageAtOnce) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (int run_ = 0; run_ < 40; ++run_) {
        std::string first, rest;
        std::thread reader([&] {
            first = slurp(fifo);
            if (first.empty()) rest = slurp(fifo);
        });
        const Outcome r = run({desc, "-o", fifo.string()});
        reader.join();
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_TRUE(isPng(first)) << "run " << run_ << ": the reader met an end of file before the image";
    }
}

// Device nodes made here, never the machine's own: a faulty build run as
// root would replace them.
TEST_F(OutputTest, CharacterDevicesAreWrittenInPlace) {
    if (!root()) GTEST_SKIP() << "making device nodes needs root";
    ASSERT_EQ(mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    ASSERT_EQ(mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
    EXPECT_EQ(run({desc, "-o", (dir / "null").string()}).status, 0);
    EXPECT_TRUE(fs::is_character_file(dir / "null"));
    const Outcome full = run({desc, "-o", (dir / "full").string()});
    EXPECT_EQ(full.status, 2);
    EXPECT_EQ(full.err, "quorl-render: " + (dir / "full").string() + ": No space left on device\n");
    EXPECT_TRUE(fs::is_character_file(dir / "full"));
    // Every write to standard output is checked.
    for (std::vector<std::string> args : {std::vector<std::string>{"--help"}, {"--version"}, {desc, "--trace"},
                                          {desc, "-o", "-"}}) {
        const Outcome r = run(args, "", (dir / "full").string());
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.err, "quorl-render: standard output: No space left on device\n") << args[0];
    }
}

// A file system with no room left, mounted in the test's folder where the
// test may mount one.
TEST_F(OutputTest, AFullFileSystemLeavesNothingBehind) {
    const fs::path full = dir / "full";
    fs::create_directory(full);
    if (mount("tmpfs", full.c_str(), "tmpfs", 0, "size=4k") != 0) GTEST_SKIP() << "cannot mount a file system here";
    targets::put(full / "filler", std::string(4096, 'x'));
    const Outcome r = run({desc, "-o", (full / "x.png").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "quorl-render: " + (full / "x.png").string() + ": No space left on device\n");
    EXPECT_EQ(targets::entries(full), std::vector<std::string>{"filler"});
    umount2(full.c_str(), MNT_DETACH);
}

TEST_F(OutputTest, OtherImageTypesAreRefusedAndNamesWithoutOneArePng) {
    for (const char* name : {"picture.jpg", "picture.GIF", "picture.webp", "a.b/picture.tiff"}) {
        const Outcome r = run({desc, "-o", (dir / name).string()});
        EXPECT_EQ(r.status, 2) << name;
        EXPECT_NE(r.err.find("-o writes PNG"), std::string::npos) << r.err;
    }
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(run({desc, "-o", (dir / "picture").string()}).status, 0);
    EXPECT_TRUE(isPng(slurp(dir / "picture")));
}

TEST_F(OutputTest, AStoppedRenderLeavesNoTemporaryFile) {
    // A fill of a big window keeps the renderer busy while the image is open.
    const std::string slow = write("slow.desc", "F 0 0\n").string();
    for (int sig : {SIGTERM, SIGINT}) {
        const pid_t pid = fork();
        if (pid == 0) {
            execl(QUORL_RENDER, QUORL_RENDER, slow.c_str(), "--size=8000x8000", "-o", (dir / "big.png").c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(pid, sig);
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig);
        EXPECT_TRUE(leftovers().empty()) << leftovers()[0];
    }
}

TEST_F(OutputTest, StandardInputAndOptionForms) {
    const std::string png = (dir / "out.png").string();
    const std::vector<std::vector<std::string>> forms = {
        {"-", "-o", png},       {"--output=" + png, "-"}, {"-o" + png, "--", "-"},
        {"--size=640x480", "--pixel-size=2", "-", "--output", png},
    };
    for (const auto& args : forms) {
        fs::remove(png);
        const Outcome r = run(args, desc);
        EXPECT_EQ(r.status, 0) << args[0] << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(isPng(slurp(png))) << args[0];
    }
    // A file whose name starts with a dash, after --.
    const std::string dashed = write("-dash.desc", "COLOR 2\nR 3 3 30 20\n").string();
    EXPECT_EQ(run({"-o", png, "--", "-dash.desc"}).status, 2);  // relative to this process's folder, not dir
    ASSERT_EQ(chdir(dir.c_str()), 0);
    EXPECT_EQ(run({"-o", png, "--", "-dash.desc"}).status, 0);
    ASSERT_EQ(chdir("/"), 0);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "quorl-render " QUORL_VERSION "\n");
}

TEST_F(OutputTest, InputIsBounded) {
    // An endless stream of zero bytes through a pipe: one endless token.
    const fs::path fifo = dir / "endless";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        signal(SIGPIPE, SIG_IGN);
        const int fd = open(fifo.c_str(), O_WRONLY);
        const std::vector<char> zeros(1 << 16, 0);
        while (::write(fd, zeros.data(), zeros.size()) > 0) {
        }
        close(fd);
    });
    const Outcome r = run({"-", "--check"}, fifo.string());
    writer.join();
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("quorl-render: standard input: larger than 1 GiB: not checked past it\n"), std::string::npos);
}

}  // namespace
