// The quorl-render binary: options, outputs, statuses.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "commands/keyboard.h"
#include "descriptor/descriptor_player.h"
#include "png_decode.h"
#include "state/program_state.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class RenderTest : public testing::Test {
protected:
    fs::path dir = fs::path(testing::TempDir()) / "quorl_render_test";

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }

    Outcome run(std::vector<std::string> args) {
        args.insert(args.begin(), QUORL_RENDER);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = (dir / "stdout").string(), err = (dir / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid;
        int status = -1;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&actions);
        Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, slurp(out), slurp(err)};
        fs::remove(out);
        fs::remove(err);
        return r;
    }

    // Every file left in the test folder, descriptors aside.
    std::vector<std::string> leftovers() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() != ".desc") names.push_back(e.path().filename().string());
        return names;
    }
};

// The in-memory window after the first redisplay of path.
std::vector<Rgb8> modelImage(const std::string& path, int width = 640, int height = 480, bool bigPixels = false) {
    testing::internal::CaptureStdout();
    programState = ProgramState{};
    memoryFrameBuffer = MemoryFrameBuffer{};
    reshape(width, height);
    if (bigPixels) keyboard('b', 0, 0);
    programState.descriptorGiven = true;
    programState.descriptorPath = path;
    display();
    testing::internal::GetCapturedStdout();
    return memoryFrameBuffer.pixels;
}

TEST_F(RenderTest, HelpDescribesTheOptions) {
    const Outcome r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: quorl-render FILE -o IMAGE.png", 0), 0u);
    for (const char* option : {"--size", "--pixel-size", "--trace", "--check"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

struct OptionErrorCase {
    std::vector<std::string> args;
    const char* message;
};

TEST_F(RenderTest, BadOptionsFailWithAMessageAndWriteNothing) {
    const std::string desc = write("ok.desc", "P 1 1").string(), png = (dir / "out.png").string();
    const OptionErrorCase cases[] = {
        {{}, "no descriptor file given"},
        {{desc}, "nothing to do"},
        {{desc, "-o"}, "-o needs a file name"},
        {{desc, "-o", png, "--size", "0x480"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--size", "640"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--size", "99999x10"}, "--size needs WIDTHxHEIGHT"},
        {{desc, "-o", png, "--pixel-size", "4"}, "--pixel-size is 2 or 8"},
        {{desc, "-o", png, "--frobnicate"}, "unknown option --frobnicate"},
        {{desc, desc, "-o", png}, "one descriptor file at a time"},
        {{desc, "--check", "-o", png}, "--check draws nothing"},
        {{desc, "--trace", "-o", "-"}, "--trace writes to standard output"},
    };
    for (const OptionErrorCase& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_EQ(r.err.rfind(std::string("quorl-render: ") + c.message, 0), 0u) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(RenderTest, UnreadableInputOrUnwritableOutputFailsWithoutPartialFiles) {
    const std::string desc = write("ok.desc", "R 0 0 10 10").string();
    Outcome r = run({(dir / "missing.desc").string(), "-o", (dir / "out.png").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot open"), std::string::npos);
    r = run({desc, "-o", (dir / "no such folder" / "out.png").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
    fs::create_directory(dir / "taken.png");  // a folder where the image should go
    r = run({desc, "-o", (dir / "taken.png").string()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"taken.png"});
    r = run({dir.string(), "-o", (dir / "out.png").string()});  // a folder as the descriptor
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"taken.png"});
}

TEST_F(RenderTest, WritesTheImageTheWindowWouldShow) {
    const std::string desc = write("pic.desc", "COLOR 2\nC 50 50 20\nF 50 50\nCOLOR 4\nA 80 80\nL 0 0 319 239").string();
    const Outcome r = run({desc, "-o", (dir / "pic.png").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Circle mode\nFloodfill mode\nAirbrush mode\nLine mode\n");
    int w = 0, h = 0;
    EXPECT_EQ(decodePng(slurp(dir / "pic.png"), w, h), modelImage(desc));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    EXPECT_EQ(fs::status(dir / "pic.png").permissions() & fs::perms::others_read, fs::perms::others_read);
}

TEST_F(RenderTest, ImageToStandardOutput) {
    const std::string desc = write("pic.desc", "R 3 3 30 20").string();
    const Outcome r = run({desc, "-o", "-"});
    EXPECT_EQ(r.status, 0);
    int w = 0, h = 0;
    EXPECT_EQ(decodePng(r.out, w, h), modelImage(desc));
}

TEST_F(RenderTest, WindowSizeAndPixelSize) {
    const std::string desc = write("pic.desc", "C 20 20 15\nF 20 20").string();
    const Outcome r = run({desc, "-o", (dir / "big.png").string(), "--size", "203x101", "--pixel-size", "8"});
    EXPECT_EQ(r.status, 0);
    int w = 0, h = 0;
    EXPECT_EQ(decodePng(slurp(dir / "big.png"), w, h), modelImage(desc, 203, 101, true));
    EXPECT_EQ(w, 203);
    EXPECT_EQ(h, 101);
}

TEST_F(RenderTest, QuitKeyEndsTheReplayAndTheImageIsStillWritten) {
    const std::string desc = write("quit.desc", "COLOR 2\nP 1 1\nCOLOR 65\nP 2 2\n").string();
    const Outcome r = run({desc, "-o", (dir / "quit.png").string()});
    EXPECT_EQ(r.status, 0);
    int w = 0, h = 0;
    const std::vector<Rgb8> image = decodePng(slurp(dir / "quit.png"), w, h);
    ASSERT_EQ(image.size(), 640u * 480u);
    EXPECT_EQ(image[3 * 640 + 3], (Rgb8{255, 0, 0}));
    EXPECT_EQ(image[5 * 640 + 5], (Rgb8{255, 255, 255}));
}

struct TraceCase {
    const char* name;
    const char* text;
    std::vector<std::string> extraArgs;
    const char* trace;
};

const TraceCase TRACE_CASES[] = {
    {"Line", "L 0 0 4 2", {}, "0 0 0 0 0\n1 1 0 0 0\n2 1 0 0 0\n3 2 0 0 0\n4 2 0 0 0\n"},
    {"Circle", "COLOR 4\nC 5 5 1",
     {},
     "6 5 0 0 255\n6 5 0 0 255\n4 5 0 0 255\n4 5 0 0 255\n5 6 0 0 255\n5 4 0 0 255\n5 6 0 0 255\n5 4 0 0 255\n"},
    {"Fill", "COLOR 2\nF 0 0", {"--size", "6x4"}, "0 0 255 0 0\n1 0 255 0 0\n2 0 255 0 0\n2 1 255 0 0\n1 1 255 0 0\n0 1 255 0 0\n"},
    {"AirbrushDab", "A 1 1", {"--size", "6x4"}, "0 0 52 52 52\n0 1 36 36 36\n1 0 36 36 36\n1 1 0 0 0\n2 0 52 52 52\n2 1 36 36 36\n"},
};

class TraceTest : public RenderTest, public testing::WithParamInterface<TraceCase> {};

TEST_P(TraceTest, ListsEveryPlotInOrder) {
    std::vector<std::string> args = {write("t.desc", GetParam().text).string(), "--trace"};
    args.insert(args.end(), GetParam().extraArgs.begin(), GetParam().extraArgs.end());
    const Outcome r = run(args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, GetParam().trace);
}

INSTANTIATE_TEST_SUITE_P(Plots, TraceTest, testing::ValuesIn(TRACE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, CheckStatuses) {
    for (const auto& entry : fs::directory_iterator(QUORL_EXAMPLES)) {
        if (entry.path().extension() != ".desc") continue;
        const Outcome r = run({entry.path().string(), "--check"});
        EXPECT_EQ(r.status, 0) << entry.path() << r.err;
        EXPECT_EQ(r.err, "");
    }
    const std::string bad = write("bad.desc", "P 1 1\nhouse\n").string();
    Outcome r = run({bad, "--check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, bad + ":2:1: unknown word \"house\" is skipped\n");
    EXPECT_EQ(run({(dir / "missing.desc").string(), "--check"}).status, 2);
    EXPECT_EQ(run({dir.string(), "--check"}).status, 2);
}

}  // namespace
