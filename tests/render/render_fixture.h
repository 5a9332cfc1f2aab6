#pragma once

// quorl-render run as a separate process in a scratch folder of its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "events/window_events.h"
#include "canvas/memory_frame_buffer.h"
#include "commands/keyboard.h"
#include "slurp.h"
#include "state/program_state.h"

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string out, err;
};

class RenderTest : public testing::Test {
protected:
    fs::path dir = fs::path(testing::TempDir()) / ("quorl_render_test_" + std::to_string(getpid()));

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::all);  // the unprivileged runs write here too
    }
    void TearDown() override {
        fs::remove_all(dir);
        fs::remove_all(binaries);
    }

    // A copy of quorl-render that the unprivileged user can reach: the build
    // folder may lie under a private one.
    fs::path binaries = fs::path(testing::TempDir()) / ("quorl_render_bin_" + std::to_string(getpid()));
    std::string reachableRenderer() {
        fs::create_directories(binaries);
        fs::permissions(binaries, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                      fs::perms::others_read | fs::perms::others_exec);
        fs::copy_file(QUORL_RENDER, binaries / "quorl-render", fs::copy_options::overwrite_existing);
        return (binaries / "quorl-render").string();
    }

    fs::path write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return dir / name;
    }

    // Runs quorl-render with args; standard input from the file input (or a
    // folder, which reads as nothing), standard output to the file output (or captured), as the
    // unprivileged user "nobody" when asked and the test runs as root.
    Outcome run(std::vector<std::string> args, const std::string& input = "",
                const std::string& output = "", bool unprivileged = false) {
        const bool dropRoot = unprivileged && geteuid() == 0;
        args.insert(args.begin(), dropRoot ? reachableRenderer() : std::string(QUORL_RENDER));
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::string out = output.empty() ? (dir / "stdout").string() : output;
        const std::string err = (dir / "stderr").string();
        const pid_t pid = fork();
        if (pid == 0) {
            const int in = input.empty() ? open(".", O_RDONLY | O_DIRECTORY) : open(input.c_str(), O_RDONLY);
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (in < 0 || o < 0 || e < 0) _exit(126);
            dup2(in, 0), dup2(o, 1), dup2(e, 2);
            if (dropRoot && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = -1;
        waitpid(pid, &status, 0);
        Outcome r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, output.empty() ? slurp(out) : "", slurp(err)};
        if (output.empty()) fs::remove(out);
        fs::remove(err);
        return r;
    }

    // Every file left in the test folder, descriptors aside.
    std::vector<std::string> leftovers() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().extension() != ".desc") names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// The in-memory window after the first redisplay of path.
inline std::vector<Rgb8> modelImage(const std::string& path, int width = 640, int height = 480, bool bigPixels = false) {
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

